// The overhead UI of characters: the two-layer bar shown only while hurt, the health hints that
// rise, fade and return to their pool, the player's material hints, and what happens when the
// state attaches a new model, the level injects the displayer twice, or the displayer goes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/game_data/BalanceAsset.h"
#include "game/game_ui/CharacterHintsDisplayer.h"
#include "game/game_ui/CharacterUI.h"
#include "game/game_ui/HealthUI.h"
#include "game/game_ui/PlayerHintsDisplayer.h"
#include "game/mining/BackpackService.h"
#include "game/player/CharacterState.h"
#include "game/player/CommonHealthBehaviour.h"
#include "game/save_load/ProgressService.h"
#include "tests/support/EngineFixture.h"

namespace GameUI::test {
namespace {

constexpr float kFrame = 0.125f;
const dreeve::Color kDamage{1, 0, 0, 1};
const dreeve::Color kHeal{0, 1, 0, 1};
const dreeve::Color kMaterial{1, 1, 0, 0.5f};

class CharacterUITest : public dreeve::test::EngineTest {
 protected:
  /// A character: a state on "Character", its UI on the child "UI" with the bar ("UI/Bar" with the
  /// two images), and a displayer of type D on "UI/Hints" with its hint template (inactive).
  template <class D = CharacterHintsDisplayer>
  D* MakeCharacter(float healthChangeDuration = 0.5f) {
    character = dreeve::GameObject::Create("Character");
    state = character->AddComponent<Player::CharacterState>();
    dreeve::GameObject* ui = dreeve::GameObject::Create("UI", character->transform());
    characterUI = ui->AddComponent<CharacterUI>();
    dreeve::GameObject* bar = dreeve::GameObject::Create("Bar", ui->transform());
    health = dreeve::GameObject::Create("Health", bar->transform())->AddComponent<dreeve::Image>();
    trailing = dreeve::GameObject::Create("Trailing", bar->transform())->AddComponent<dreeve::Image>();
    healthUI = bar->AddComponent<HealthUI>();
    healthUI->healthChangeDuration = healthChangeDuration;
    healthUI->healthUiImage = health;
    healthUI->damageViewImage = trailing;
    healthUI->root = bar;
    dreeve::GameObject* hintsObject = dreeve::GameObject::Create("Hints", ui->transform());
    dreeve::GameObject* templateObject = dreeve::GameObject::Create("HintTemplate", hintsObject->transform());
    templateObject->AddComponent<dreeve::Text>()->SetText("template");
    templateObject->SetActive(false);
    D* displayer = hintsObject->AddComponent<D>();
    displayer->hintTemplate = templateObject->GetComponent<dreeve::Text>();
    displayer->damageFontColor = kDamage;
    displayer->healFontColor = kHeal;
    characterUI->healthUI = healthUI;
    characterUI->hintsDisplayer = displayer;
    state->characterUI = characterUI;
    return displayer;
  }

  std::shared_ptr<Player::CommonHealthBehaviour> Attach(int maxHp = 100) {
    auto model = std::make_shared<Player::CommonHealthBehaviour>(maxHp);
    state->Initialize(model);
    return model;
  }

  bool BarShown() const { return healthUI->root->activeSelf(); }

  /// The texts of the hints flying now, in the order they were made.
  static std::vector<std::string> Flying(const CharacterHintsDisplayer* displayer) {
    std::vector<std::string> texts;
    for (const dreeve::Text* t : displayer->gameObject()->GetComponentsInChildren<dreeve::Text>())
      if (t->gameObject()->activeSelf()) texts.push_back(t->text());
    return texts;
  }
  static dreeve::Text* FirstFlying(const CharacterHintsDisplayer* displayer) {
    for (dreeve::Text* t : displayer->gameObject()->GetComponentsInChildren<dreeve::Text>())
      if (t->gameObject()->activeSelf()) return t;
    return nullptr;
  }

  dreeve::GameObject* character = nullptr;
  Player::CharacterState* state = nullptr;
  CharacterUI* characterUI = nullptr;
  HealthUI* healthUI = nullptr;
  dreeve::Image* health = nullptr;
  dreeve::Image* trailing = nullptr;
};

// At full health after `Init` the bar is hidden; the first hit shows it with the health layer
// lowered at once and the trailing layer sliding down over the duration; a heal slides the health
// layer up instead, and back at full the bar hides.
TEST_F(CharacterUITest, TheBarShowsWhenHitAndHidesAtFull) {
  MakeCharacter();
  auto model = Attach();
  EXPECT_FALSE(BarShown());

  model->Damage(30);
  EXPECT_TRUE(BarShown());
  EXPECT_FLOAT_EQ(health->fillAmount(), 0.7f);
  EXPECT_FLOAT_EQ(trailing->fillAmount(), 1.f) << "the trailing layer slides, it does not jump";
  Step(kFrame, 2);
  EXPECT_GT(trailing->fillAmount(), 0.7f);
  EXPECT_LT(trailing->fillAmount(), 1.f);
  Step(kFrame, 3);
  EXPECT_FLOAT_EQ(trailing->fillAmount(), 0.7f);

  model->Heal(10);
  EXPECT_FLOAT_EQ(trailing->fillAmount(), 0.8f) << "on a heal the trailing layer jumps";
  EXPECT_FLOAT_EQ(health->fillAmount(), 0.7f);
  Step(kFrame, 5);
  EXPECT_FLOAT_EQ(health->fillAmount(), 0.8f);

  // A hit while the heal still slides: the heal's slide must not lift the layer set by the hit.
  model->Heal(10);
  Step(kFrame);
  model->Damage(50);
  Step(kFrame, 6);
  EXPECT_FLOAT_EQ(health->fillAmount(), 0.4f);
  EXPECT_FLOAT_EQ(trailing->fillAmount(), 0.4f);

  model->Heal(60);
  EXPECT_FALSE(BarShown()) << "full again";
}

// Death switches the whole UI off; the refill restores it after the restore delay and the bar is
// redrawn, hidden again at full health.
TEST_F(CharacterUITest, DeathSwitchesTheUIOffAndTheRestoreRedrawsIt) {
  MakeCharacter();
  auto model = Attach();
  model->Damage(100);
  EXPECT_FALSE(characterUI->gameObject()->activeSelf());
  EXPECT_FALSE(BarShown()) << "hidden at 0";

  state->RestoreHp();
  EXPECT_FALSE(characterUI->gameObject()->activeSelf()) << "not before the restore delay";
  Step(kFrame, 4);
  EXPECT_TRUE(characterUI->gameObject()->activeSelf());
  EXPECT_FALSE(BarShown());
  Step(kFrame, 4);
  EXPECT_FLOAT_EQ(health->fillAmount(), 1.f);
  EXPECT_FLOAT_EQ(trailing->fillAmount(), 1.f);
}

// The size of each change floats at the centre of the ranges: a hit and a change of 0 as plain
// digits in the damage colour, a heal with a plus in the heal colour unless heals are hidden.
TEST_F(CharacterUITest, HealthChangesFloatTheirSize) {
  struct Case {
    const char* name;
    int delta;
    bool hideHeal;
    std::vector<std::string> shown;
    dreeve::Color color;
  };
  const Case cases[] = {
      {"a hit", -5, false, {"-5"}, kDamage},
      {"nothing lost", 0, false, {"0"}, kDamage},
      {"a heal", 3, false, {"+3"}, kHeal},
      {"a hidden heal", 3, true, {}, kHeal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CharacterHintsDisplayer* displayer = MakeCharacter();
    displayer->isHideHeal = c.hideHeal;
    displayer->ShowChangeHealthChanged(c.delta);
    EXPECT_EQ(Flying(displayer), c.shown);
    if (dreeve::Text* hint = FirstFlying(displayer)) {
      EXPECT_EQ(hint->color(), c.color);
      EXPECT_EQ(hint->transform()->LocalPosition(), dreeve::Vector3(0, 25, 0));
    }
  }
}

// A hint rises by the offset and fades to nothing over its life, then waits in the pool; the
// next hint reuses it, and a hint shown while one flies takes a new element.
TEST_F(CharacterUITest, HintsRiseFadeAndReturnToThePool) {
  CharacterHintsDisplayer* displayer = MakeCharacter();
  displayer->lifeTime = 1.f;
  displayer->verticalOffset = 2.f;
  auto model = Attach();
  model->Damage(4);
  dreeve::Text* hint = FirstFlying(displayer);
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->gameObject()->Name(), "HintTemplate");
  Step(kFrame, 4);
  EXPECT_NEAR(hint->transform()->LocalPosition().y, 26.f, 1e-3f);
  EXPECT_GT(hint->color().a, 0.f);
  EXPECT_LT(hint->color().a, 1.f);
  Step(kFrame, 4);
  EXPECT_FALSE(hint->gameObject()->activeSelf()) << "back in the pool";
  EXPECT_EQ(displayer->HintsInFlight(), 0);

  model->Damage(1);
  EXPECT_EQ(FirstFlying(displayer), hint) << "reused";
  EXPECT_FLOAT_EQ(hint->color().a, 1.f) << "the colour's alpha is the start opacity again";
  model->Damage(1);
  EXPECT_EQ(displayer->HintsMade(), 2);
  EXPECT_EQ(Flying(displayer), (std::vector<std::string>{"-1", "-1"}));
}

// The state attaches a new model at each injection of the brain: from then on only the new
// model moves the bar and floats hints; the earlier one is let go.
TEST_F(CharacterUITest, ALaterInitLetsTheEarlierModelGo) {
  CharacterHintsDisplayer* displayer = MakeCharacter();
  auto first = Attach();
  auto second = Attach();
  EXPECT_EQ(healthUI->HealthBehaviour(), second);

  first->Damage(50);
  EXPECT_TRUE(Flying(displayer).empty()) << "the earlier model floated a hint";
  EXPECT_FALSE(BarShown()) << "the earlier model moved the bar";
  EXPECT_FLOAT_EQ(health->fillAmount(), 1.f);

  second->Damage(10);
  EXPECT_EQ(Flying(displayer), std::vector<std::string>{"-10"});
  EXPECT_TRUE(BarShown());
  EXPECT_FLOAT_EQ(health->fillAmount(), 0.9f);
}

class PlayerHintsTest : public CharacterUITest {
 protected:
  void SetUp() override {
    CharacterUITest::SetUp();
    backpack = std::make_unique<Mining::BackpackService>(progress, balance);
  }
  void TearDown() override {
    backpack.reset();
    CharacterUITest::TearDown();
  }

  SaveLoad::ProgressService progress;
  GameData::BalanceAsset balance;
  std::unique_ptr<Mining::BackpackService> backpack;
};

// Every added material floats "+" and its short amount in the material colour, at a point of the
// two ranges around the spawn position; two pickups in one frame float two hints.
TEST_F(PlayerHintsTest, AddedMaterialsFloatTheirShortAmount) {
  dreeve::Random::InitState(7);
  PlayerHintsDisplayer* displayer = MakeCharacter<PlayerHintsDisplayer>();
  displayer->addMaterialFontColor = kMaterial;
  displayer->Construct(backpack.get());
  backpack->AddMaterials({"Wood", 1500});
  backpack->AddMaterials({"Stone", 2});
  EXPECT_EQ(Flying(displayer), (std::vector<std::string>{"+1.5K", "+2"}));
  for (const dreeve::Text* t : displayer->gameObject()->GetComponentsInChildren<dreeve::Text>()) {
    if (!t->gameObject()->activeSelf()) continue;
    EXPECT_EQ(t->color(), kMaterial);
    const dreeve::Vector3 at = t->transform()->LocalPosition();
    EXPECT_GE(at.x, -100.f);
    EXPECT_LE(at.x, 100.f);
    EXPECT_GE(at.y, -50.f);
    EXPECT_LE(at.y, 0.f);
  }
}

// The level injects the displayer twice per load: one hint per added material all the same. The
// listener ends with the displayer, so after a restart only the new level's displayer floats.
TEST_F(PlayerHintsTest, ADisplayerListensOnceAndStopsWhenDestroyed) {
  PlayerHintsDisplayer* old = MakeCharacter<PlayerHintsDisplayer>();
  old->Construct(backpack.get());
  old->Construct(backpack.get());
  backpack->AddMaterials({"Fiber", 1});
  EXPECT_EQ(Flying(old), std::vector<std::string>{"+1"});

  dreeve::Destroy(character);
  Step(kFrame);
  EXPECT_FALSE(backpack->OnContentAdded().HasSubscribers()) << "the destroyed displayer still listens";
  PlayerHintsDisplayer* fresh = MakeCharacter<PlayerHintsDisplayer>();
  fresh->Construct(backpack.get());
  fresh->Construct(backpack.get());
  backpack->AddMaterials({"Fiber", 3});
  EXPECT_EQ(Flying(fresh), std::vector<std::string>{"+3"});
}

}  // namespace
}  // namespace GameUI::test
