// The bundled level's overhead UI and camera as the game runs them: the camera rig takes the
// player in its first gameplay frame, the player's bar shows when hit and hides once regeneration
// has refilled it, and a pickup floats one hint, from the new level's displayer after a restart.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/fx/Camera.h"
#include "engine/fx/VirtualCamera.h"
#include "engine/ui/Text.h"
#include "game/contracts/ICharacterBrain.h"
#include "game/contracts/ICharacterState.h"
#include "game/contracts/ICharactersFactory.h"
#include "game/foundation/ui/IUIService.h"
#include "game/foundation/ui/UIService.h"
#include "game/game_ui/CameraFollow.h"
#include "game/game_ui/CharacterUI.h"
#include "game/game_ui/GameplayHUDScreen.h"
#include "game/game_ui/HealthUI.h"
#include "game/game_ui/PlayerHintsDisplayer.h"
#include "game/mining/IBackpackService.h"
#include "tests/game_flow/GameRunSupport.h"

namespace GameFlow::test {
namespace {

class LevelUITest : public GameRunTest {
 protected:
  void SetUp() override {
    GameRunTest::SetUp();
    GiveConsent();
  }

  ::Player::ICharacterBrain* Player() const {
    auto* factory = Made<ICharactersFactory>();
    return factory != nullptr ? factory->Player() : nullptr;
  }
  GameUI::GameplayHUDScreen* Hud() const {
    auto* ui = dynamic_cast<Foundation::UIService*>(Made<Foundation::IUIService>());
    return ui != nullptr ? dynamic_cast<GameUI::GameplayHUDScreen*>(ui->ActiveScreen()) : nullptr;
  }
  void RunToGameplay() {
    Boot();
    ASSERT_TRUE(StepUntil([&] { return Player() != nullptr && Hud() != nullptr; })) << "gameplay never began";
  }
  GameUI::CharacterUI* PlayerUI() const {
    return Player()->SceneObject()->GetComponentInChildren<GameUI::CharacterUI>(true);
  }
  /// The texts of the hints flying in the active scene, over every displayer.
  std::vector<std::string> Flying() const {
    std::vector<std::string> texts;
    for (dreeve::GameObject* root : engine->ActiveScene().RootObjects()) {
      if (root == nullptr) continue;
      for (const auto* displayer : root->GetComponentsInChildren<GameUI::CharacterHintsDisplayer>(true))
        for (const dreeve::Text* text : displayer->gameObject()->GetComponentsInChildren<dreeve::Text>())
          texts.push_back(text->text());
    }
    return texts;
  }

  dreeve::LogCapture logs;
};

// The rig is bound in the frame in which the player is taken over, and the main camera stands at
// the rig's offset from the player from the next frame on, wherever the player goes.
TEST_F(LevelUITest, TheCameraFollowsThePlayerFromItsFirstGameplayFrame) {
  Boot();
  ASSERT_TRUE(StepUntil([&] { return Player() != nullptr; }));
  dreeve::GameObject* rig = dreeve::GameObject::Find("CameraRig");
  ASSERT_NE(rig, nullptr);
  auto* follow = rig->GetComponent<GameUI::CameraFollow>();
  dreeve::Transform* player = Player()->SceneObject()->transform();
  EXPECT_EQ(follow->Target(), player) << "not bound in the first frame with a player";
  Step(1.f / 60.f);
  const dreeve::Vector3 offset = follow->gamePlayVirtualCamera->followOffset;
  ASSERT_NE(dreeve::Camera::main(), nullptr);
  EXPECT_EQ(dreeve::Camera::main()->transform()->Position(), player->Position() + offset);
  EXPECT_EQ(logs.Count(dreeve::LogLevel::Error), 0);
  EXPECT_EQ(logs.Count(dreeve::LogLevel::Warning), 0);
}

// A hit shows the player's bar with the health layer lowered and floats the damage; three seconds
// later regeneration refills the hit points step by step, and at full the bar hides again.
TEST_F(LevelUITest, ThePlayersBarShowsWhenHitAndHidesAtFullAfterRegeneration) {
  RunToGameplay();
  GameUI::HealthUI* bar = PlayerUI()->healthUI.Get();
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->root->activeSelf());
  Player()->State()->ApplyDamage(30);
  EXPECT_TRUE(bar->root->activeSelf());
  EXPECT_FLOAT_EQ(bar->healthUiImage->fillAmount(), 0.7f);
  EXPECT_EQ(Flying(), std::vector<std::string>{"-30"});
  Step(1.f / 60.f, 60 * 3);
  EXPECT_TRUE(bar->root->activeSelf()) << "hidden before the regeneration refilled the player";
  ASSERT_TRUE(StepUntil([&] { return !bar->root->activeSelf(); }, 60 * 5)) << "still shown at full";
  EXPECT_EQ(Player()->State()->HealthBehaviour()->CurrentHp(), 100);
  Step(1.f / 60.f, 30);
  EXPECT_FLOAT_EQ(bar->healthUiImage->fillAmount(), 1.f);
}

// The level injects the player's displayer twice (its scope's list, then the player's take-over);
// an added material floats one hint all the same. After a restart the old displayer is gone and
// only the new level's floats.
TEST_F(LevelUITest, APickupFloatsOneHintAndAfterARestartOnlyFromTheNewLevel) {
  RunToGameplay();
  auto& backpack = Global()->Resolve<Mining::IBackpackService>();
  backpack.AddMaterials({"Wood", 2});
  EXPECT_EQ(Flying(), std::vector<std::string>{"+2"});
  dreeve::Ref<GameUI::PlayerHintsDisplayer> old(
      Player()->SceneObject()->GetComponentInChildren<GameUI::PlayerHintsDisplayer>(true));

  ASSERT_TRUE(Hud()->restartButton->Click());
  ASSERT_TRUE(StepUntil([&] { return Player() != nullptr; }));
  EXPECT_FALSE(old) << "the old level's displayer outlived its level";
  Step(1.f / 60.f, 90);  // the first hint has landed
  backpack.AddMaterials({"Stone", 1500});
  EXPECT_EQ(Flying(), std::vector<std::string>{"+1.5K"});
  EXPECT_EQ(logs.Count(dreeve::LogLevel::Error), 0);
}

}  // namespace
}  // namespace GameFlow::test
