// The held weapon view: shots through its throwers, its reload pause and its owner's reload; and
// the player's brain reloading a weapon whose projectile cannot be made.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "game/combat/Projectile.h"
#include "game/combat/WeaponView.h"
#include "game/contracts/WeaponData.h"
#include "game/player/CharacterState.h"
#include "game/player/PlayerCharacterBrain.h"
#include "tests/combat/CombatTestSupport.h"

namespace Combat::test {
namespace {

class WeaponViewTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    AddEntry("BrokenProjectile", "template", "templates/test/BrokenProjectile.json",
             R"({"name": "BrokenProjectile", "components": [{"type": "NoSuchComponent"}]})");
    Open();
  }

  /// A view with `throwers` muzzles and `feedbacks` feedback objects; its owner loads a bundled
  /// projectile into every thrower at each reload (or `loadOnly` of them).
  WeaponView* MakeView(int throwers, int feedbacks) {
    dreeve::ConstructionBatch batch;
    dreeve::GameObject* go = dreeve::GameObject::Create("View");
    view = go->AddComponent<WeaponView>();
    view->shotDelay = 0.1f;
    view->rechargeDelay = 0.2f;
    for (int i = 0; i < throwers; ++i) {
      dreeve::GameObject* muzzle = dreeve::GameObject::Create("Muzzle" + std::to_string(i), go->transform());
      muzzle->transform()->SetLocalPosition(Vector3(static_cast<float>(i), 0, 0.5f));
      view->projectileThrowers.emplace_back(muzzle->transform());
    }
    for (int i = 0; i < feedbacks; ++i) {
      dreeve::GameObject* flash = dreeve::GameObject::Create("Flash" + std::to_string(i), go->transform());
      flash->SetActive(false);
      view->feedbacks.emplace_back(flash);
    }
    view->SetOnRecharged([this] { Reload(); });
    return view;
  }
  /// The owner's reload: a loaded projectile in each thrower (the first `loadOnly` when set).
  void Reload() {
    ++reloads;
    std::vector<Ref<IProjectile>> loaded;
    for (std::size_t i = 0; i < view->projectileThrowers.size() && static_cast<int>(i) < loadOnly; ++i) {
      dreeve::GameObject* made = Spawn("Projectile_Simple", view->projectileThrowers[i]->Position());
      made->transform()->SetParent(view->projectileThrowers[i].Get(), true);
      made->GetComponent<Projectile>()->SetProjectileSettings(1, 10, 0);
      loaded.emplace_back(made->GetComponent<Projectile>());
    }
    view->SetProjectiles(loaded);
  }
  static bool Fired(const Ref<IProjectile>& projectile) {
    auto* typed = dynamic_cast<Projectile*>(projectile.Get());
    return typed != nullptr && typed->Shoted();
  }
  void Shoot() {
    view->Shot(Vector3(0, 1, 20), 1);
    StepSeconds(0.12f);
  }

  WeaponView* view = nullptr;
  int reloads = 0;
  int loadOnly = 100;
};

TEST_F(WeaponViewTest, ShotsFireTheThrowersInTurnAndTheLastOneStartsTheReload) {
  MakeView(2, 2);
  view->Recharge();
  StepSeconds(0.22f);
  ASSERT_EQ(reloads, 1);
  ASSERT_TRUE(view->Recharged());
  const std::vector<Ref<IProjectile>> first = view->Projectiles();
  Shoot();
  EXPECT_TRUE(Fired(first[0]));
  EXPECT_FALSE(Fired(first[1]));
  EXPECT_TRUE(view->feedbacks[0]->activeSelf());
  EXPECT_EQ(view->CurrentProjectileThrowerIndex(), 1);
  Shoot();
  EXPECT_TRUE(Fired(first[1]));
  EXPECT_FALSE(view->Recharged()) << "the last thrower started the reload";
  EXPECT_FALSE(view->feedbacks[0]->activeSelf());
  StepSeconds(0.22f);
  EXPECT_EQ(reloads, 2);
  Shoot();
  EXPECT_TRUE(Fired(view->Projectiles()[0]) == false) << "a fired slot holds nothing";
  EXPECT_EQ(view->CurrentProjectileThrowerIndex(), 1) << "the next shot fired the new thrower 0";
}

TEST_F(WeaponViewTest, AReloadRestoresTheThrowersEmptiesThemAndSwitchesTheFeedbacksOff) {
  MakeView(3, 2);
  view->Recharge();
  StepSeconds(0.22f);
  Shoot();
  Shoot();
  EXPECT_TRUE(view->feedbacks[0]->activeSelf());
  EXPECT_TRUE(view->feedbacks[1]->activeSelf());
  view->Shot(Vector3(0, 1, 20), 1);  // two feedbacks for three throwers: the third switches none
  EXPECT_TRUE(view->feedbacks[0]->activeSelf());
  EXPECT_TRUE(view->feedbacks[1]->activeSelf());
  // The reload after the third shot: throwers back where they were made, empty, feedbacks off.
  view->projectileThrowers[1]->SetLocalPosition(Vector3(9, 9, 9));
  loadOnly = 0;
  StepSeconds(0.12f);
  EXPECT_FALSE(view->Recharged());
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(view->projectileThrowers[i]->LocalPosition(), view->InitialPositionsOfThrowers()[i]);
    EXPECT_EQ(view->projectileThrowers[i]->childCount(), 0);
  }
  for (const auto& feedback : view->feedbacks) EXPECT_FALSE(feedback->activeSelf());
}

TEST_F(WeaponViewTest, AShotBeforeTheFirstReloadOnlyWritesItsLine) {
  MakeView(2, 0);
  dreeve::LogCapture log;
  view->Shot(Vector3(0, 0, 5), 1);
  ASSERT_EQ(log.Count(dreeve::LogLevel::Error), 1);
  EXPECT_EQ(log.Entries().back().message, "False ");
  EXPECT_EQ(view->CurrentProjectileThrowerIndex(), 0);
}

// A thrower the owner left empty is passed over with the error line, so the weapon reloads after
// its last thrower and tries again; before the owner's list came, a shot passes over nothing.
TEST_F(WeaponViewTest, ShotsAtThrowersTheListLeftEmptyWriteTheLineAndMoveOnToTheReload) {
  MakeView(3, 0);
  loadOnly = 1;
  view->Recharge();
  StepSeconds(0.22f);
  dreeve::LogCapture log;
  Shoot();
  EXPECT_EQ(log.Count(dreeve::LogLevel::Error), 0);
  Shoot();
  Shoot();
  EXPECT_EQ(log.Count(dreeve::LogLevel::Error, "True "), 2);
  EXPECT_FALSE(view->Recharged()) << "the reload after the last thrower";
  StepSeconds(0.22f);
  EXPECT_EQ(reloads, 2);
}

// A projectile that cannot be made used to end the brain's reload: the view never got its list,
// nothing fired and no reload came, so the weapon stayed dead until it was changed.
TEST_F(WeaponViewTest, AWeaponWhoseProjectileCannotBeMadeLogsItsKeyAndStillReloadsAfterItsThrowers) {
  WeaponData weapon;
  weapon.WeaponPrefabReference = dreeve::AssetReference("WeaponView_Simple");
  weapon.ProjectilePrefabReference = dreeve::AssetReference("BrokenProjectile");
  weapon.AttackCooldown = 0.1f;
  Player::PlayerCharacterBrain* brain;
  {
    dreeve::ConstructionBatch batch;
    dreeve::GameObject* body = dreeve::GameObject::Create("Player");
    brain = body->AddComponent<Player::PlayerCharacterBrain>();
    brain->state = body->AddComponent<Player::CharacterState>();
    brain->hpMax = 10;
    brain->currentWeapon = &weapon;
    brain->WeaponRightHandTransform = dreeve::GameObject::Create("Hand", body->transform())->transform();
  }
  dreeve::LogCapture log;
  brain->Construct(nullptr, &container->Resolve<TolvarGames::Command::Interfaces::ICommandRunner>(), &Provider());
  StepSeconds(0.6f);
  auto* held = dynamic_cast<WeaponView*>(brain->InstancedWeaponView());
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(log.Count(dreeve::LogLevel::Error, "the projectile 'BrokenProjectile' could not be loaded"), 2)
      << "one line per thrower";
  ASSERT_EQ(held->Projectiles().size(), 2u) << "the list came, with both throwers empty";
  EXPECT_TRUE(held->Recharged());
  held->Shot(Vector3(0, 0, 5), 1);
  held->Shot(Vector3(0, 0, 5), 1);
  EXPECT_EQ(log.Count(dreeve::LogLevel::Error, "True "), 2);
  StepSeconds(0.6f);
  EXPECT_EQ(log.Count(dreeve::LogLevel::Error, "the projectile 'BrokenProjectile' could not be loaded"), 4)
      << "the next reload tried again";
  dreeve::DestroyImmediate(brain->gameObject());
}

}  // namespace
}  // namespace Combat::test
