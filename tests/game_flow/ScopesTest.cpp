// The real global and level scopes, built by the start-up on the bundled content: what their
// registration tables give, how the level injects, and what a restart keeps.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/ContentCatalog.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/di/IInjectable.h"
#include "engine/ui/UISystem.h"
#include "game/contracts/ICharactersFactory.h"
#include "game/foundation/state_machine/GameStateMachine.h"
#include "game/foundation/ui/IUIService.h"
#include "game/foundation/ui/UIService.h"
#include "game/game_data/BalanceAsset.h"
#include "game/game_data/ConstantObject.h"
#include "game/game_flow/GameplayState.h"
#include "game/game_flow/LevelDIContainer.h"
#include "game/game_ui/GameplayHUDScreen.h"
#include "game/mining/IBackpackService.h"
#include "game/player/IEquipmentService.h"
#include "game/player/IInputService.h"
#include "game/player/PlayerCharacterBrain.h"
#include "game/player/VirtualJoystick.h"
#include "game/save_load/ForwardJsonProvider.h"
#include "game/save_load/ISaveLoadService.h"
#include "game/save_load/ISerializeProvider.h"
#include "game/treasure/IChestSpawnerService.h"
#include "game/treasure/TreasurePlace.h"
#include "tests/game_flow/GameRunSupport.h"

namespace GameFlow::test {
namespace {

using TolvarSDK::GameStateMachine::Implementation::GameStateMachine;
using TolvarSDK::GameStateMachine::Interfaces::IGameStateMachine;

class ScopesTest : public GameRunTest {
 protected:
  void SetUp() override {
    GameRunTest::SetUp();
    GiveConsent();
  }

  ::Player::ICharacterBrain* Player() const {
    auto* factory = Made<ICharactersFactory>();
    return factory != nullptr ? factory->Player() : nullptr;
  }
  bool InGameplay() const {
    auto* machine = dynamic_cast<GameStateMachine*>(Made<IGameStateMachine>());
    return machine != nullptr && dynamic_cast<GameplayState*>(machine->ActiveState()) != nullptr;
  }
  GameUI::GameplayHUDScreen* Hud() const {
    auto* ui = dynamic_cast<Foundation::UIService*>(Made<Foundation::IUIService>());
    return ui != nullptr ? dynamic_cast<GameUI::GameplayHUDScreen*>(ui->ActiveScreen()) : nullptr;
  }
  /// Boots and runs until the player is taken over and the HUD shown.
  void RunToGameplay() {
    Boot();
    ASSERT_TRUE(StepUntil([&] { return Player() != nullptr && Hud() != nullptr; })) << "gameplay never began";
  }
  static ::Player::PlayerCharacterBrain* LevelBrain() {
    LevelDIContainer* level = LevelDIContainer::FindInActiveScene();
    return level != nullptr ? level->Player.Get() : nullptr;
  }

  dreeve::LogCapture logs;
};

// The global table registers the JSON provider with no parameter: saves are read without the
// balance, so a material the balance lacks (a save of another build) is read back and kept.
TEST_F(ScopesTest, TheGlobalSaveServicesReadAMaterialTheBalanceLacksAndSaveIt) {
  const nlohmann::ordered_json save = {
      {"StateObjects",
       {{{"$type", "Script.SaveLoad.StateObjectsData.BackpackStateData, Dreeve"},
         {"Level", 2},
         {"Content", {{{"MaterialId", "Ruby"}, {"Amount", 2}}, {{"MaterialId", "Wood"}, {"Amount", 3}}}},
         {"Id", "Backpack"}},
        {{"$type", "PlayerEquipmentStateData, Dreeve"}, {"Tools", {"Axe1"}}, {"Id", "PlayerEquipment"}}}}};
  std::ofstream(dataFolder / "MainSave.save") << save.dump(2);
  RunToGameplay();

  dreeve::Container& global = *Global();
  EXPECT_NE(dynamic_cast<SaveLoad::ForwardJsonProvider*>(&global.Resolve<SaveLoad::ISerializeProvider<std::string>>()),
            nullptr);
  EXPECT_EQ(logs.Count(dreeve::LogLevel::Info, "Reseting progress"), 0);
  auto& backpack = global.Resolve<Mining::IBackpackService>();
  EXPECT_EQ(backpack.Content(), (std::map<std::string, int>{{"Ruby", 2}, {"Wood", 3}}));
  EXPECT_EQ(backpack.SpaceMax(), 30) << "the constants' start and step, at level 2";
  EXPECT_EQ(backpack.SpaceOccupied(), 3) << "wood weighs 1; the unknown material nothing";
  EXPECT_EQ(global.Resolve<::Player::IEquipmentService>().TryGetTool(GameData::ToolType::Pickaxe), nullptr);

  // The level's auto-save was injected with the global save service: pausing writes it all back.
  std::filesystem::remove(dataFolder / "MainSave.save");
  engine->SetPause(true);
  const auto resaved = nlohmann::json::parse(*dreeve::Files::ReadAllText(dataFolder / "MainSave.save"));
  EXPECT_EQ(resaved["StateObjects"][0]["Content"][0]["MaterialId"], "Ruby");
}

TEST_F(ScopesTest, TheBalanceIsOneObjectUnderBothInterfacesFilledByTheLoader) {
  RunToGameplay();
  dreeve::Container& global = *Global();
  auto& balance = global.Resolve<GameData::IBalance>();
  auto& assets = global.Resolve<GameData::IAssetBalance>();
  EXPECT_EQ(dynamic_cast<const void*>(&balance), dynamic_cast<const void*>(&assets));
  EXPECT_NE(balance.GetObject<TolvarGame::Balance::Halvern::ConstantObject>("Constants"), nullptr);
  EXPECT_FALSE(assets.Assets().empty());
}

// The HUD's factory binds the joystick control to the very joystick the input service reads.
TEST_F(ScopesTest, TheInputServiceAndTheUIFactoryShareOneVirtualJoystick) {
  RunToGameplay();
  dreeve::Container& global = *Global();
  EXPECT_EQ(dynamic_cast<const void*>(&global.Resolve<::Player::IVirtualJoystick>()),
            dynamic_cast<const void*>(&global.Resolve<::Player::VirtualJoystick>()));
  auto& input = global.Resolve<::Player::IInputService>();
  EXPECT_EQ(input.MovementDirection(), dreeve::Vector3(0.f));
  ASSERT_GE(engine->System<dreeve::UISystem>().HoldJoystick(dreeve::Vector2(1, 0)), 1);
  EXPECT_EQ(input.MovementDirection(), dreeve::Vector3(1, 0, 0));
}

// The level scope injects the brain while it is built, and taking the player over injects it again:
// each run of its injection method attaches one hit-point model it ticks.
TEST_F(ScopesTest, ALevelLoadInjectsThePlayerBrainTwice) {
  Boot();
  ASSERT_TRUE(StepUntil([&] { return InGameplay(); }));
  ::Player::PlayerCharacterBrain* brain = LevelBrain();
  ASSERT_NE(brain, nullptr);
  ASSERT_EQ(Player(), nullptr) << "the command assets load before the player is taken over";
  EXPECT_EQ(brain->UpdateReceiverCount(), 1u) << "the level scope's build alone";
  ASSERT_TRUE(StepUntil([&] { return Player() != nullptr; }));
  EXPECT_EQ(brain->UpdateReceiverCount(), 2u);
  EXPECT_EQ(Player(), brain);
}

// The baked list holds the object of every injectable component of the level, inactive ones
// included, once per component, in scene order: what the editor bake would give. Objects made from
// templates while the level runs (a building's stage views, enemies, projectiles in the player's
// hand) are not the scene's and not on the list: they are injected as they are made.
TEST_F(ScopesTest, TheBakedInjectListMatchesTheInjectableComponentsOfTheLevel) {
  RunToGameplay();
  LevelDIContainer* level = LevelDIContainer::FindInActiveScene();
  ASSERT_NE(level, nullptr);
  auto& catalog = engine->System<dreeve::ContentCatalog>();
  const auto madeAtRunTime = [&](const dreeve::GameObject* object) {
    for (; object != nullptr; object = object->Parent())
      if (catalog.IsInstance(object)) return true;
    return false;
  };
  std::vector<dreeve::GameObject*> expected;
  for (dreeve::GameObject* root : engine->ActiveScene().RootObjects())
    for (dreeve::IInjectable* injectable : root->GetComponentsInChildren<dreeve::IInjectable>(true)) {
      dreeve::GameObject* object = dynamic_cast<dreeve::Component*>(injectable)->gameObject();
      if (!madeAtRunTime(object)) expected.push_back(object);
    }
  ASSERT_FALSE(expected.empty());
  std::vector<dreeve::GameObject*> baked;
  for (const auto& entry : level->autoInjectGameObjects) baked.push_back(entry.Get());
  EXPECT_EQ(baked, expected);
}

// The chest spawner is made lazily, when the gameplay state injects the chest commands, and the
// level's dig sites are injected by the level scope: each on an open tile is diggable once gameplay
// runs; the one on the closed tile waits for its tile.
TEST_F(ScopesTest, TheChestSpawnerComesWithTheCommandsAndTheLevelInjectsItsDigSites) {
  Boot();
  ASSERT_TRUE(StepUntil([&] { return LevelBrain() != nullptr; }));
  EXPECT_EQ(Made<Treasure::IChestSpawnerService>(), nullptr) << "made before the commands";
  ASSERT_TRUE(StepUntil([&] { return Player() != nullptr && Hud() != nullptr; }));
  EXPECT_NE(Made<Treasure::IChestSpawnerService>(), nullptr);
  std::vector<Treasure::TreasurePlace*> sites;
  for (dreeve::GameObject* root : engine->ActiveScene().RootObjects())
    for (auto* site : root->GetComponentsInChildren<Treasure::TreasurePlace>(true)) sites.push_back(site);
  ASSERT_EQ(sites.size(), 3u);
  for (Treasure::TreasurePlace* site : sites) {
    SCOPED_TRACE(site->gameObject()->Name());
    EXPECT_EQ(site->CanInteract(), site->gameObject()->Name() != "ChestSite_South");
    ASSERT_NE(site->HealthBehaviour(), nullptr) << "not injected";
    EXPECT_EQ(site->HealthBehaviour()->CurrentHp(), site->maxHp);
  }
}

// A restart builds a new level scope over the same global services: the new level's player is
// taken over again, and the progress is not loaded a second time (what was gained stays).
TEST_F(ScopesTest, ARestartTakesTheNewPlayerOverAndLoadsNoProgress) {
  RunToGameplay();
  dreeve::Container& global = *Global();
  auto* input = &global.Resolve<::Player::IInputService>();
  auto& backpack = global.Resolve<Mining::IBackpackService>();
  auto& equipment = global.Resolve<::Player::IEquipmentService>();
  backpack.AddMaterials({"Wood", 5});
  auto axe = equipment.TryGetTool(GameData::ToolType::Axe);
  ASSERT_NE(axe, nullptr);
  equipment.RemoveTool(axe->Id());
  dreeve::Ref<dreeve::Component> oldScope(LevelDIContainer::FindInActiveScene());
  dreeve::Ref<dreeve::GameObject> oldPlayer(Player()->SceneObject());

  GameUI::GameplayHUDScreen* hud = Hud();
  ASSERT_TRUE(hud->restartButton.Get() != nullptr && hud->restartButton->Click());
  EXPECT_EQ(Player(), nullptr);
  ASSERT_TRUE(StepUntil([&] { return Player() != nullptr; })) << "the restarted level's player was not taken over";

  EXPECT_FALSE(oldScope) << "the old level scope died with its scene";
  EXPECT_FALSE(oldPlayer);
  LevelDIContainer* level = LevelDIContainer::FindInActiveScene();
  ASSERT_NE(level, nullptr);
  EXPECT_TRUE(level->IsBuilt());
  EXPECT_EQ(Player(), LevelBrain());
  EXPECT_EQ(LevelBrain()->UpdateReceiverCount(), 2u);
  EXPECT_EQ(&Global()->Resolve<::Player::IInputService>(), input) << "global services are not made again";
  EXPECT_TRUE(InGameplay());
  EXPECT_EQ(backpack.Content().at("Wood"), 5) << "a second progress load would have reset the backpack";
  EXPECT_EQ(equipment.TryGetTool(GameData::ToolType::Axe), nullptr) << "nor given the axe back";
  EXPECT_EQ(logs.Count(dreeve::LogLevel::Error), 0);
}

}  // namespace
}  // namespace GameFlow::test
