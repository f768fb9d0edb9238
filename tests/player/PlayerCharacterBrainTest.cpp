/*
 * Drives a player character frame by frame through a real engine, dependency container and content
 * catalog, and checks how its brain aims, shoots, mines, regenerates, dies and swaps weapons. The
 * fixture builds the player from parts in code, while weapons, their views and the tool come from
 * a content folder. Control enters through the stick, the input service and the target selector;
 * results are read from recording doubles, the animator and the catalog's instance count. The
 * order matters: make the player, construct it, step frames until the weapon view has loaded, then
 * select a target. Time passes through the calls to Step, so the expected values are frame counts
 * turned into seconds.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/ContentCatalog.h"
#include "engine/content/Registries.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/di/ContainerBuilder.h"
#include "engine/ui/Joystick.h"
#include "game/combat/WeaponView.h"
#include "game/contracts/IProjectile.h"
#include "game/contracts/LookAtTargetComponent.h"
#include "game/foundation/commands/ICommandRunner.h"
#include "game/foundation/injection/AssetProviderService.h"
#include "game/game_data/ToolObject.h"
#include "game/mining/GetMaterialsInteraction.h"
#include "game/mining/PlayerInteractionComponent.h"
#include "game/mining/PlayerToolDamageComponent.h"
#include "game/player/CommonHealthBehaviour.h"
#include "game/player/InputService.h"
#include "game/player/PlayerCharacterAnimator.h"
#include "game/player/PlayerCharacterBrain.h"
#include "game/player/PlayerCharacterMovement.h"
#include "game/player/PlayerTargetSelector.h"
#include "game/player/ToolsDisplayer.h"
#include "game/player/VirtualJoystick.h"
#include "tests/player/CharacterTestSupport.h"

namespace Player::test {

/// A weapon view that records the shots it is asked for (the shot itself is the view's own).
class RecordingWeaponView : public Combat::WeaponView {
 public:
  // One call as the brain made it. The height travels apart from the target point, so a test can
  // tell which hand it was taken from.
  struct ShotCall {
    dreeve::Vector3 target;
    float yHeight;
  };
  // Number of views between Awake and OnDestroy. It is static, so a test can still count views
  // whose pointers are gone, and it outlives a single test, which is why SetUp sets it back to
  // zero.
  static inline int live = 0;
  std::vector<ShotCall> shots;

  // Stores the request without calling the base class, so no projectile flies and the loaded ones
  // stay in their throwers for inspection.
  void Shot(dreeve::Vector3 targetPosition, float yHeight) override { shots.push_back({targetPosition, yHeight}); }
  /// The view's own reload pause is the view's business: here the brain is asked at once.
  void Recharge() override {
    // Reports back within the same call, so loading of projectiles starts without a pause and the
    // frame counts in the tests depend on loading alone. The callback may be unset, hence the
    // check.
    if (OnRecharged) OnRecharged();
  }

 protected:
  void Awake() override { ++live; }
  void OnDestroy() override { --live; }
};

/// A projectile that keeps the settings it was given.
class RecordingProjectile : public dreeve::Component, public Combat::IProjectile {
 public:
  // The three fields start at -1, a value the weapon content does not use, so a projectile that
  // was loaded but never given its settings fails the comparison with 3, 12 and 0.25.
  int damage = -1;
  float speed = -1;
  float stun = -1;
  void SetProjectileSettings(int d, float s, float st) override {
    damage = d;
    speed = s;
    stun = st;
  }
  void Shot() override {}
  void SetTargetPosition(dreeve::Vector3, float) override {}
};

/// Counts the brain's per-frame looks for something to mine.
class CountingInteraction : public Mining::PlayerInteractionComponent {
 public:
  int checks = 0;
  // Replaces the search itself: a test compares the counter before and after some frames to learn
  // whether the brain got as far as mining in them.
  void CheckForInteractables(IPlayerCharacterBrain&) override { ++checks; }
};

namespace {

using dreeve::Ref;
using dreeve::Vector3;

// An eighth of a second is exact in binary floating point, so four frames make exactly 0.5 s and a
// cooldown of that length ends on a predictable frame with no rounding drift.
constexpr float kFrame = 0.125f;

/// The game's brain needs a command runner only to hand it on; no command runs here.
class NoCommandRunner final : public TolvarGames::Command::Interfaces::ICommandRunner {
 protected:
  TolvarGames::Command::Interfaces::ICommandEntity& ResolveCommand(
      const TolvarGames::Command::Interfaces::CommandType&) override {
    // Throwing turns an unexpected command into a visible failure instead of a silent success.
    throw std::logic_error("no command runs in these tests");
  }
};

/// An enemy with a living state of its own.
class EnemyBrain : public dreeve::Component, public Combat::IEnemyCharacterBrain {
 public:
  Ref<CharacterState> state;
  // Hands out the real CharacterState, so whether the enemy lives is decided by its health model.
  // The other overrides are inert: this enemy has no target, ragdoll or attack.
  ICharacterState* State() override { return state.Get(); }
  dreeve::GameObject* SceneObject() override { return gameObject(); }
  void SetBrainEnabled(bool) override {}
  bool HasTarget() override { return false; }
  Combat::ITargetForEnemy* CurrentTarget() override { return nullptr; }
  Combat::RagdollController* Ragdoll() override { return nullptr; }
  void StartAttack() override {}
  void StopAttack() override {}
};

// Holds the scene and the services for one test. MakePlayer wires the components, Construct passes
// the brain its services by hand, and the pointers below refer to objects owned by the engine, the
// catalog or the container, so they are valid only between SetUp and TearDown.
class PlayerCharacterBrainTest : public CharacterEngineTest {
 protected:
  void SetUp() override {
    CharacterEngineTest::SetUp();
    RecordingWeaponView::live = 0;
    catalog = &engine->System<dreeve::ContentCatalog>();
    // The catalog has to be open before the LoadAsset calls at the end of SetUp, which look up
    // their keys in this folder.
    catalog->Open(std::string(DREEVE_SOURCE_DIR) + "/tests/fixtures/brain");
    dreeve::ContainerBuilder builder;
    builder.RegisterInstance(runner).As<TolvarGames::Command::Interfaces::ICommandRunner>();
    builder.Register<VirtualJoystick>().As<IVirtualJoystick>().AsSelf();
    // Registered under the interface and the class, so the service the tests announce weapons on
    // is the same one that injection gives to the brain.
    builder.Register<InputService, IVirtualJoystick&>().As<IInputService>().AsSelf();
    builder.Register<Foundation::AssetProviderService, dreeve::IObjectResolver&>().As<Foundation::IAssetProvider>();
    container = builder.Build();
    input = &container->Resolve<InputService>();
    provider = &container->Resolve<Foundation::IAssetProvider>();
    stick = dreeve::GameObject::Create("Joystick")->AddComponent<dreeve::Joystick>();
    container->Resolve<VirtualJoystick>().SetJoystick(stick);
    gun = catalog->LoadAsset<Combat::WeaponData>("Weapon_Gun");
    bow = catalog->LoadAsset<Combat::WeaponData>("Weapon_Bow");
    fists = catalog->LoadAsset<Combat::WeaponData>("Weapon_Fists");
    axe = catalog->LoadAsset<TolvarGame::Balance::Halvern::ToolObjectAsset>("Tool_Axe");
  }
  void TearDown() override {
    // The container goes before the engine, because its services refer to the stick, the catalog
    // and listeners that live in the engine.
    container.reset();
    CharacterEngineTest::TearDown();
  }

  /// The player at the origin facing +Z, holding `weapon`; not yet constructed.
  void MakePlayer(Combat::WeaponData* weapon, int hpMax = 100) {
    // The batch stays open until the function returns, so all the references below are set before
    // it closes.
    dreeve::ConstructionBatch batch;
    body = dreeve::GameObject::Create("Player");
    auto* agent = body->AddComponent<dreeve::NavMeshAgent>();
    // A high acceleration lets the body cover a measurable distance at once: tests expect more
    // than 0.1 units after one or two frames of 0.125 s.
    agent->SetAcceleration(100);
    animator = body->AddComponent<dreeve::Animator>();
    animator->controller = controller.get();
    auto* collider = body->AddComponent<dreeve::SphereCollider>();
    brain = body->AddComponent<PlayerCharacterBrain>();
    auto* rig = dreeve::GameObject::Create("AimRig", body->transform())->AddComponent<Combat::LookAtTargetComponent>();
    selector = body->AddComponent<PlayerTargetSelector>();
    selector->playerBrain = brain;
    selector->lookAtTargetComponent = rig;
    // These tests select the target by hand; the selector's own search stays off.
    selector->SetEnabled(false);
    auto* movement = body->AddComponent<PlayerCharacterMovement>();
    movement->agent = agent;
    movement->TargetSelector = selector;
    auto* playerAnimator = body->AddComponent<PlayerCharacterAnimator>();
    playerAnimator->movement = movement;
    playerAnimator->animator = animator;
    playerAnimator->targetSelector = selector;
    playerAnimator->brain = brain;
    state = body->AddComponent<CharacterState>();
    state->animator = playerAnimator;
    state->movement = movement;
    state->targetCollider = collider;
    rightHand = dreeve::GameObject::Create("RightHand", body->transform())->transform();
    // The hands differ in height, 1.25 against 0.75, so that the height passed to a shot shows
    // which hand it came from.
    rightHand->SetLocalPosition(Vector3(0.5f, 1.25f, 0));
    leftHand = dreeve::GameObject::Create("LeftHand", body->transform())->transform();
    leftHand->SetLocalPosition(Vector3(-0.5f, 0.75f, 0));
    dreeve::GameObject* tools = dreeve::GameObject::Create("Tools", body->transform());
    axeView = dreeve::GameObject::Create("Prefab_axe", tools->transform());
    tools_ = body->AddComponent<ToolsDisplayer>();
    tools_->tools = {Ref<dreeve::GameObject>(axeView)};
    interaction = body->AddComponent<CountingInteraction>();
    toolDamage = body->AddComponent<Mining::PlayerToolDamageComponent>();
    pickup = body->AddComponent<Mining::GetMaterialsInteraction>();
    brain->currentWeapon = weapon;
    brain->hpMax = hpMax;
    // Two frames of cooldown, then steps of a tenth of the maximum: with 100 hit points each step
    // heals 10.
    brain->regenHpCooldown = 0.25f;
    brain->regenHpPercent = 0.1f;
    brain->WeaponRightHandTransform = rightHand;
    brain->WeaponLeftHandTransform = leftHand;
    brain->state = state;
    brain->TargetSelector = selector;
    brain->InteractionComponent = interaction;
    brain->toolDamageComponent = toolDamage;
    brain->getMaterialsInteraction = pickup;
    brain->toolsDisplayer = tools_;
  }
  // Reaches the brain alone. The other components of the body get nothing injected this way; a
  // test that needs them supplied uses the container's InjectGameObject instead.
  void Construct() { brain->Construct(input, &runner, provider); }
  /// Makes the player, constructs it and lets the starting weapon's view arrive.
  void MakeConstructedPlayer(Combat::WeaponData* weapon) {
    MakePlayer(weapon);
    Construct();
    Step(kFrame, 2);
  }

  /// A living enemy `distance` ahead of the player (+Z) with 10 hit points.
  EnemyBrain* MakeEnemy(float distance) {
    EnemyBrain* enemy;
    {
      dreeve::ConstructionBatch batch;
      dreeve::GameObject* go = dreeve::GameObject::Create("Enemy");
      go->transform()->SetPosition(Vector3(0, 0, distance));
      enemy = go->AddComponent<EnemyBrain>();
      enemy->state = go->AddComponent<CharacterState>();
    }
    // Done after the batch has closed. A new CommonHealthBehaviour holds 0 hit points, so the
    // tests rely on Initialize to make this a living enemy.
    enemy->state->Initialize(std::make_shared<CommonHealthBehaviour>(10));
    return enemy;
  }
  void Select(EnemyBrain* enemy) { selector->SetTarget(Ref<Combat::IEnemyCharacterBrain>(enemy)); }
  // Far more than the 10 hit points of MakeEnemy; the model clamps the damage, so one call brings
  // it to exactly 0.
  void Kill(EnemyBrain* enemy) { enemy->state->HealthBehaviour()->Damage(100); }

  // Null while no view has arrived and also when the view is of another class, so callers check it
  // or go through the two helpers below.
  RecordingWeaponView* View() const { return dynamic_cast<RecordingWeaponView*>(brain->InstancedWeaponView()); }
  // Counts the shots of the present view only. A reloaded view starts again at 0, and a weapon
  // without a view reads 0 even when the brain attacks.
  int Shots() const { return View() != nullptr ? static_cast<int>(View()->shots.size()) : 0; }
  bool ViewShown() const { return View() != nullptr && View()->gameObject()->activeSelf(); }

  dreeve::ContentCatalog* catalog = nullptr;
  NoCommandRunner runner;
  std::unique_ptr<dreeve::Container> container;
  InputService* input = nullptr;
  Foundation::IAssetProvider* provider = nullptr;
  dreeve::Joystick* stick = nullptr;
  Combat::WeaponData* gun = nullptr;
  Combat::WeaponData* bow = nullptr;
  Combat::WeaponData* fists = nullptr;
  TolvarGame::Balance::Halvern::ToolObjectAsset* axe = nullptr;

  dreeve::GameObject* body = nullptr;
  dreeve::Animator* animator = nullptr;
  PlayerCharacterBrain* brain = nullptr;
  PlayerTargetSelector* selector = nullptr;
  CharacterState* state = nullptr;
  dreeve::Transform* rightHand = nullptr;
  dreeve::Transform* leftHand = nullptr;
  dreeve::GameObject* axeView = nullptr;
  ToolsDisplayer* tools_ = nullptr;
  CountingInteraction* interaction = nullptr;
  Mining::PlayerToolDamageComponent* toolDamage = nullptr;
  Mining::GetMaterialsInteraction* pickup = nullptr;
};

// Loads a template that sets each field and compares it with the loaded object's own children and
// components. The weapon is compared by address with the one SetUp loaded, so the reference in
// content must lead to the same shared asset.
TEST_F(PlayerCharacterBrainTest, ContentNamesEveryFieldOfTheBrain) {
  dreeve::GameObject* made = catalog->Instantiate("BrainFields");
  ASSERT_NE(made, nullptr);
  auto* loaded = made->GetComponent<PlayerCharacterBrain>();
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->currentWeapon.Get(), bow);
  EXPECT_EQ(loaded->hpMax, 40);
  EXPECT_FLOAT_EQ(loaded->regenHpCooldown, 2);
  EXPECT_FLOAT_EQ(loaded->regenHpPercent, 0.25f);
  EXPECT_EQ(loaded->WeaponRightHandTransform.Get(), made->transform()->Find("RightHand"));
  EXPECT_EQ(loaded->WeaponLeftHandTransform.Get(), made->transform()->Find("LeftHand"));
  EXPECT_EQ(loaded->state.Get(), made->GetComponent<CharacterState>());
  EXPECT_EQ(loaded->TargetSelector.Get(), made->GetComponent<PlayerTargetSelector>());
  EXPECT_EQ(loaded->InteractionComponent.Get(), made->GetComponent<Mining::PlayerInteractionComponent>());
  EXPECT_EQ(loaded->toolDamageComponent.Get(), made->GetComponent<Mining::PlayerToolDamageComponent>());
  EXPECT_EQ(loaded->getMaterialsInteraction.Get(), made->GetComponent<Mining::GetMaterialsInteraction>());
  EXPECT_EQ(loaded->toolsDisplayer.Get(), made->GetComponent<ToolsDisplayer>());
}

// The stick is pushed forward all the while, so a brain that walked without its services would
// leave the origin.
TEST_F(PlayerCharacterBrainTest, BeforeConstructTheBrainCountsAsDeadAndDoesNothing) {
  MakePlayer(gun);
  stick->SetDirection({0.f, 1.f});
  Step(kFrame, 4);
  EXPECT_FALSE(brain->CanSelected());
  EXPECT_EQ(brain->HealthBehaviour(), nullptr);
  EXPECT_EQ(interaction->checks, 0);
  EXPECT_NEAR(body->transform()->Position().z, 0.f, 1e-4f);
}

TEST_F(PlayerCharacterBrainTest, AimsForTheDelayThenShootsAndDefersTheMiningLookUp) {
  MakeConstructedPlayer(gun);
  ASSERT_NE(View(), nullptr);
  EXPECT_FALSE(ViewShown());  // nothing selected: hidden
  EXPECT_GT(interaction->checks, 0);
  // Taken before an enemy exists, since idle frames do look for something to mine. The final check
  // compares against it after nine frames with a target.
  const int looksBefore = interaction->checks;
  EnemyBrain* enemy = MakeEnemy(4);
  Select(enemy);

  // Table of frames in the cone: shown at once, the aiming time of 0.35 s runs down in three
  // frames of 0.125 s, and the fourth fires.
  struct Frame {
    int shots;
    float aiming;
  };
  // The timer is not clamped: 0.35 - 0.125 = 0.225, then 0.1, then -0.025. The third frame still
  // holds fire, and the fourth shoots and leaves the timer at -0.025.
  const Frame frames[] = {{0, 0.225f}, {0, 0.1f}, {0, -0.025f}, {1, -0.025f}};
  for (std::size_t i = 0; i < std::size(frames); ++i) {
    Step(kFrame);
    SCOPED_TRACE(i);
    EXPECT_TRUE(ViewShown());
    EXPECT_EQ(Shots(), frames[i].shots);
    EXPECT_NEAR(brain->AimingCooldown(), frames[i].aiming, 1e-5f);
  }
  EXPECT_TRUE(animator->GetBool("IsAttacking"));
  // The shot sets the mining deferral to its full length and starts the weapon's cooldown of 0.5
  // s, which is four frames.
  EXPECT_FLOAT_EQ(brain->StartInteractionDelay(), PlayerCharacterBrain::INTERACTION_DELAY);
  EXPECT_FLOAT_EQ(brain->AttackCooldown(), 0.5f);
  ASSERT_EQ(View()->shots.size(), 1u);
  EXPECT_EQ(View()->shots[0].target, Vector3(0, 0, 4));
  EXPECT_FLOAT_EQ(View()->shots[0].yHeight, rightHand->Position().y);

  // While the weapon cools down on a living target: no look-up at all; the next shot needs no
  // new aiming.
  Step(kFrame, 4);
  // Four frames have used up the cooldown exactly, yet the shot comes one frame later. The aiming
  // timer is still below zero, so that fifth frame fires without another wait.
  EXPECT_FALSE(animator->GetBool("IsAttacking"));
  EXPECT_EQ(Shots(), 1);
  Step(kFrame);
  EXPECT_EQ(Shots(), 2);
  EXPECT_EQ(interaction->checks, looksBefore);
}

TEST_F(PlayerCharacterBrainTest, DroppedTargetHidesTheWeaponAndTheNextTargetWaitsAgain) {
  MakeConstructedPlayer(gun);
  EnemyBrain* first = MakeEnemy(4);
  Select(first);
  Step(kFrame, 4);
  ASSERT_EQ(Shots(), 1);

  Kill(first);
  selector->SetTarget(nullptr);
  Step(kFrame);
  EXPECT_FALSE(ViewShown());
  // Clearing the target puts the aiming time back to its full length, where merely killing the
  // target would leave it as it was.
  EXPECT_FLOAT_EQ(brain->AimingCooldown(), PlayerCharacterBrain::AIMING_DELAY);

  // Together with the frame above this makes 0.625 s, longer than the 0.5 s cooldown. What holds
  // back the next shot is therefore the aiming time alone: three silent frames, then the fourth
  // fires.
  Step(kFrame, 4);  // the cooldown runs out meanwhile
  Select(MakeEnemy(3));
  Step(kFrame, 3);
  EXPECT_TRUE(ViewShown());
  EXPECT_EQ(Shots(), 1);
  Step(kFrame);
  EXPECT_EQ(Shots(), 2);
}

// Runs the same shot twice and differs only in whether the target dies afterwards. Both rounds
// share one fixture, so each builds its own player and enemy and destroys them at the end.
TEST_F(PlayerCharacterBrainTest, CoolingWeaponBlocksTheLookUpOnlyWhileItsTargetLives) {
  struct Case {
    const char* name;
    bool killTarget;
    bool looksUp;
  };
  for (const Case& c : {Case{"live target", false, false}, Case{"dead target still selected", true, true}}) {
    SCOPED_TRACE(c.name);
    MakeConstructedPlayer(gun);
    EnemyBrain* enemy = MakeEnemy(4);
    Select(enemy);
    Step(kFrame, 4);
    ASSERT_EQ(Shots(), 1);
    if (c.killTarget) Kill(enemy);
    const int looks = interaction->checks;
    // Three frames are 0.375 s: long enough for the deferral to pass, too short for the cooldown
    // to end. A missing look-up can then be put down to the living target.
    Step(kFrame, 3);  // within the 0.5 s cooldown, after the 0.1 s deferral
    EXPECT_EQ(interaction->checks > looks, c.looksUp);
    if (c.killTarget) {
      EXPECT_TRUE(ViewShown());                           // a dead target still selected hides nothing...
      EXPECT_FLOAT_EQ(brain->AimingCooldown(), -0.025f);  // ...and leaves the aiming time
    }
    // Immediate destruction keeps the old view and enemy out of the next round, which starts with
    // a fresh player under the same fixture.
    dreeve::DestroyImmediate(body);
    dreeve::DestroyImmediate(enemy->gameObject());
  }
}

TEST_F(PlayerCharacterBrainTest, MiningSwingBlocksFiringAndLookUpButTheCharacterStillWalks) {
  MakeConstructedPlayer(gun);
  // One call has to show the axe in the hand, switch on the tool's damage and choose the mining
  // animation; the checks that follow read each of these from a different component.
  brain->StartMine(*axe);
  EXPECT_TRUE(axeView->activeSelf());
  EXPECT_TRUE(toolDamage->ToolActivated());
  ASSERT_NE(toolDamage->MiningTool(), nullptr);
  EXPECT_EQ(toolDamage->MiningTool()->Id(), "Axe1");
  EXPECT_EQ(animator->GetInteger("MiningId"), static_cast<int>(GameData::MiningAnimation::Axe));
  EXPECT_FALSE(brain->CanStartAttack());

  Select(MakeEnemy(4));
  const int looks = interaction->checks;
  stick->SetDirection({1.f, 0.f});
  Step(kFrame, 2);
  EXPECT_EQ(Shots(), 0);
  EXPECT_EQ(interaction->checks, looks);
  // Walking is independent of the swing: the stick moves the body while firing and look-ups are
  // held back.
  EXPECT_GT(body->transform()->Position().x, 0.1f);
}

TEST_F(PlayerCharacterBrainTest, SameWeaponAnnouncedDoesNothingAndAForcedChangeReloadsItsView) {
  struct Case {
    const char* name;
    bool forced;
    bool newView;
  };
  for (const Case& c : {Case{"announced", false, false}, Case{"forced", true, true}}) {
    SCOPED_TRACE(c.name);
    MakeConstructedPlayer(gun);
    // A handle that turns false once its view is destroyed, so it can be tested after the reload,
    // when a raw pointer would dangle.
    Ref<Combat::IWeaponView> before(brain->InstancedWeaponView());
    ASSERT_TRUE(before);
    if (c.forced) {
      brain->ChangeCurrentWeapon(gun, true);
    } else {
      input->ChangeWeapon(gun);
    }
    Step(kFrame, 2);
    EXPECT_EQ(static_cast<bool>(before), !c.newView);
    ASSERT_NE(brain->InstancedWeaponView(), nullptr);
    EXPECT_EQ(brain->InstancedWeaponView() != before.Get(), c.newView);
    // One live view in both rounds: the announced weapon keeps its old view, and the forced change
    // replaces it without leaving the old one behind.
    EXPECT_EQ(RecordingWeaponView::live, 1);
    dreeve::DestroyImmediate(body);
  }
}

TEST_F(PlayerCharacterBrainTest, LeftHandWeaponHangsLeftButShootsFromTheRightHandsHeight) {
  MakeConstructedPlayer(gun);
  input->ChangeWeapon(bow);
  EXPECT_EQ(brain->EquippedWeapon(), bow);
  Step(kFrame, 2);
  RecordingWeaponView* view = View();
  ASSERT_NE(view, nullptr);
  // Parented to the hand at local zero, so the view follows the hand. The weapon's content decides
  // the side: the gun hangs on the right, the bow on the left.
  EXPECT_EQ(view->transform()->parent(), leftHand);
  EXPECT_EQ(view->transform()->LocalPosition(), Vector3(0.f));
  EXPECT_EQ(animator->GetInteger("WeaponId"), 3);
  EXPECT_TRUE(animator->GetBool("Throwing"));

  Step(kFrame, 2);  // the throwers are loaded one after another
  // The view's reload loaded one projectile per thrower (the pebble has no projectile part).
  ASSERT_EQ(view->Projectiles().size(), 2u);
  // The slot exists but holds an empty reference, because the loaded object has no projectile
  // component; the object itself still hangs under its thrower as a child.
  EXPECT_FALSE(view->Projectiles()[0]);
  EXPECT_EQ(view->ProjectileThrowers()[0]->childCount(), 1);

  Select(MakeEnemy(4));
  Step(kFrame, 4);
  ASSERT_EQ(view->shots.size(), 1u);
  EXPECT_FLOAT_EQ(view->shots[0].yHeight, rightHand->Position().y);
  EXPECT_NE(view->shots[0].yHeight, leftHand->Position().y);
}

TEST_F(PlayerCharacterBrainTest, RechargeLoadsASetProjectileIntoEveryThrower) {
  MakeConstructedPlayer(gun);
  // Two more frames beyond those of the helper, since the second thrower is loaded after the first
  // has finished.
  Step(kFrame, 2);
  RecordingWeaponView* view = View();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->Projectiles().size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    auto* projectile = dynamic_cast<RecordingProjectile*>(view->Projectiles()[i].Get());
    ASSERT_NE(projectile, nullptr);
    // Slot i of the projectiles belongs to thrower i; the index links the two lists.
    EXPECT_EQ(projectile->transform()->parent(), view->ProjectileThrowers()[i].Get());
    EXPECT_EQ(projectile->transform()->LocalPosition(), Vector3(0.f));
    EXPECT_EQ(projectile->damage, 3);
    EXPECT_FLOAT_EQ(projectile->speed, 12);
    EXPECT_FLOAT_EQ(projectile->stun, 0.25f);
  }
}

// Without a view there is nothing to count shots on, so the attack is read from the animator flag
// and from the cooldown it starts.
TEST_F(PlayerCharacterBrainTest, WeaponWithoutAViewStillAimsCoolsDownAndAttacks) {
  MakeConstructedPlayer(fists);
  EXPECT_EQ(brain->InstancedWeaponView(), nullptr);
  EXPECT_EQ(animator->GetInteger("WeaponId"), 1);
  Select(MakeEnemy(4));
  Step(kFrame, 4);
  EXPECT_TRUE(animator->GetBool("IsAttacking"));
  EXPECT_FLOAT_EQ(brain->AttackCooldown(), 0.5f);
}

TEST_F(PlayerCharacterBrainTest, AViewTemplateWithoutItsViewIsReleasedAndNamedAndTheWeaponWorksWithoutIt) {
  auto* broken = catalog->LoadAsset<Combat::WeaponData>("Weapon_Broken");
  // The capture must exist before the player is constructed, because the error is logged while the
  // starting weapon's view loads.
  dreeve::LogCapture capture;
  MakeConstructedPlayer(broken);
  EXPECT_EQ(brain->InstancedWeaponView(), nullptr);
  EXPECT_EQ(catalog->InstanceCount(), 0u) << "the instance without a view was left in the scene";
  EXPECT_EQ(capture.Count(dreeve::LogLevel::Error, "'Pebble' of \"WeaponPrefabReference\" has no WeaponView"), 1);
  Select(MakeEnemy(4));
  Step(kFrame, 4);
  EXPECT_TRUE(animator->GetBool("IsAttacking"));
}

TEST_F(PlayerCharacterBrainTest, NoWeaponNeverShowsAnythingAndGoesOnToMining) {
  MakeConstructedPlayer(nullptr);
  Select(MakeEnemy(4));
  const int looks = interaction->checks;
  Step(kFrame, 3);
  EXPECT_FALSE(brain->CanStartAttack());
  EXPECT_EQ(brain->InstancedWeaponView(), nullptr);
  EXPECT_FALSE(animator->GetBool("IsAttacking"));
  // Exactly one look-up per frame: with no weapon, a selected living enemy does not hold back
  // mining.
  EXPECT_EQ(interaction->checks, looks + 3);
}

TEST_F(PlayerCharacterBrainTest, DeactivatedBrainNeitherMovesNorFiresButRegenerates) {
  MakeConstructedPlayer(gun);
  brain->SetBrainEnabled(false);
  // Applied while the brain is off: damage is accepted regardless, and regeneration can then be
  // seen to lift the value above 50. The exact number of steps is left open.
  brain->ApplyDamage(50);
  EXPECT_EQ(brain->HealthBehaviour()->CurrentHp(), 50);
  Select(MakeEnemy(4));
  stick->SetDirection({1.f, 0.f});
  const int looks = interaction->checks;
  Step(kFrame, 8);  // 0.25 s cooldown, then a step of 10 every 0.5 s
  EXPECT_NEAR(body->transform()->Position().x, 0.f, 1e-4f);
  EXPECT_EQ(Shots(), 0);
  EXPECT_FALSE(ViewShown());
  EXPECT_EQ(interaction->checks, looks);
  EXPECT_GT(brain->HealthBehaviour()->CurrentHp(), 50);

  brain->SetBrainEnabled(true);
  Step(kFrame);
  EXPECT_GT(body->transform()->Position().x, 0.1f);
  stick->SetDirection({0.f, 0.f});
  // With the frame stepped after re-enabling, these make the four frames that aiming and the first
  // shot take.
  Step(kFrame, 3);
  EXPECT_EQ(Shots(), 1);
}

TEST_F(PlayerCharacterBrainTest, DeathStopsTheLoopAndRegenerationDoesNotRevive) {
  MakeConstructedPlayer(gun);
  // Exactly the maximum, so the model lands on 0. The eight frames that follow would be enough for
  // aiming, a shot and a regeneration step if the loop still ran.
  brain->ApplyDamage(100, Vector3(1, 2, 3));
  EXPECT_FALSE(brain->CanSelected());
  Select(MakeEnemy(4));
  const int looks = interaction->checks;
  Step(kFrame, 8);
  EXPECT_FALSE(brain->CanSelected());
  EXPECT_EQ(brain->HealthBehaviour()->CurrentHp(), 0);
  EXPECT_EQ(Shots(), 0);
  EXPECT_EQ(interaction->checks, looks);
}

TEST_F(PlayerCharacterBrainTest, InjectedTwiceAttachesASecondModelAndHandlerButHoldsOneView) {
  MakePlayer(gun);
  container->InjectGameObject(*body);
  // Kept across the second injection, so that the replaced model can still be read afterwards.
  auto first = brain->HealthBehaviour();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(pickup->CharacterBrain(), brain);
  EXPECT_EQ(pickup->CommandRunner(), &runner);
  Step(kFrame, 2);
  container->InjectGameObject(*body);
  // Each injection adds one more update receiver, and the earlier one is not removed.
  EXPECT_EQ(brain->UpdateReceiverCount(), 2u);
  auto second = brain->HealthBehaviour();
  EXPECT_NE(second, first);
  Step(kFrame, 2);
  EXPECT_EQ(RecordingWeaponView::live, 1);  // the first view went with the reload

  brain->ApplyDamage(30);
  EXPECT_EQ(first->CurrentHp(), 100);  // the first model stays full and is never touched again
  EXPECT_EQ(second->CurrentHp(), 70);

  // Both handlers hear one announcement; the first changes the weapon, the second finds it done.
  input->ChangeWeapon(bow);
  Step(kFrame, 2);
  EXPECT_EQ(brain->EquippedWeapon(), bow);
  EXPECT_EQ(RecordingWeaponView::live, 1);
  ASSERT_NE(View(), nullptr);
  EXPECT_EQ(View()->transform()->parent(), leftHand);
}

TEST_F(PlayerCharacterBrainTest, OverlappingChangesEndWithTheLastWeaponsViewOnly) {
  MakeConstructedPlayer(gun);
  input->ChangeWeapon(bow);
  input->ChangeWeapon(gun);  // overtakes the bow's load
  Step(kFrame, 3);
  // The gun was announced last, so it wins whichever load finishes first. One live view, the right
  // hand and the gun's animation id together show that the bow left nothing behind.
  EXPECT_EQ(brain->EquippedWeapon(), gun);
  EXPECT_EQ(RecordingWeaponView::live, 1);
  ASSERT_NE(View(), nullptr);
  EXPECT_EQ(View()->transform()->parent(), rightHand);
  EXPECT_EQ(animator->GetInteger("WeaponId"), 2);
}

TEST_F(PlayerCharacterBrainTest, ReloadOfAReplacedViewNeverReachesItsSuccessor) {
  MakePlayer(gun);
  Construct();
  Step(kFrame);  // the view arrives; its reload starts loading the first projectile
  ASSERT_NE(View(), nullptr);
  // Forced, because the weapon is the same and would otherwise be ignored. It comes while the
  // first view's projectiles are still loading, so two reloads overlap.
  brain->ChangeCurrentWeapon(gun, true);
  Step(kFrame);  // the new view arrives and starts its own reload; the old one loads on
  Step(kFrame);  // the old reload ends: its second projectile found no thrower
  ASSERT_NE(View(), nullptr);
  // The new view's own reload needs one more frame and fills the list in one go, from 0 to 2.
  // Anything found here would have come from the old view's reload.
  EXPECT_TRUE(View()->Projectiles().empty());
  Step(kFrame);
  ASSERT_EQ(View()->Projectiles().size(), 2u);
  EXPECT_TRUE(View()->Projectiles()[0]);
  EXPECT_TRUE(View()->Projectiles()[1]);
  EXPECT_EQ(catalog->InstanceCount(), 3u);  // the view and its two projectiles, no stray one
}

TEST_F(PlayerCharacterBrainTest, DestroyedBrainIgnoresAnnouncementsAndALateViewIsReleased) {
  MakeConstructedPlayer(gun);
  Ref<PlayerCharacterBrain> handle(brain);
  // Set after the first weapon has arrived, so the delay applies to the bow's view and leaves time
  // to destroy the brain while it loads.
  catalog->SetLatencyFrames(3);
  input->ChangeWeapon(bow);  // its view is loading...
  Step(kFrame);
  dreeve::Destroy(body);  // ...when the brain goes
  // One frame more than the latency, so the load has ended by now and its instance must have been
  // released rather than left without an owner.
  Step(kFrame, 4);
  EXPECT_FALSE(handle);
  EXPECT_EQ(RecordingWeaponView::live, 0);
  EXPECT_EQ(catalog->InstanceCount(), 0u);

  // The service outlives the brain. This announcement would load another view if the brain's
  // handler were still subscribed.
  input->ChangeWeapon(gun);
  Step(kFrame, 3);
  EXPECT_EQ(RecordingWeaponView::live, 0);
  EXPECT_EQ(catalog->InstanceCount(), 0u);
}

}  // namespace
}  // namespace Player::test

namespace Player::test {

// Makes the two recording classes known by the names that content templates use, so it must run
// before such a template is instantiated. The view also declares its base, tying it to WeaponView
// in the registry. CountingInteraction is absent because the fixture adds it in code. The function
// stands outside the unnamed namespace so that other source files can call it.
void RegisterPlayerBrainTestTypes(dreeve::Registries& registries) {
  dreeve::TypeRegistry& registry = registries.types;
  registry.RegisterComponent<Player::test::RecordingWeaponView>("RecordingWeaponView").Base<Combat::WeaponView>();
  registry.RegisterComponent<Player::test::RecordingProjectile>("RecordingProjectile");
}

}  // namespace Player::test
