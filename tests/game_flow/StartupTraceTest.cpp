// The start-up, frame by frame, on the bundled content: what exists and what has happened after
// the first scene's frame and after each later frame.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/ContentCatalog.h"
#include "engine/content/Registries.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/di/ContainerBuilder.h"
#include "engine/tasks/Task.h"
#include "game/contracts/ICharactersFactory.h"
#include "game/foundation/pools/IInstancePoolService.h"
#include "game/foundation/pools/InstancePool.h"
#include "game/foundation/pools/InstancePoolService.h"
#include "game/foundation/state_machine/GameStateMachine.h"
#include "game/foundation/ui/IUIService.h"
#include "game/foundation/ui/UIService.h"
#include "game/game_data/BalanceAsset.h"
#include "game/game_data/IBalanceLoader.h"
#include "game/game_data/IBalanceObject.h"
#include "game/game_data/MaterialObject.h"
#include "game/game_data/MaterialStack.h"
#include "game/game_data/ToolObject.h"
#include "game/game_flow/BootstrapState.h"
#include "game/game_flow/GameplayState.h"
#include "game/game_flow/GlobalDIContainer.h"
#include "game/game_flow/LoadLevelState.h"
#include "game/game_ui/GameplayHUDScreen.h"
#include "game/game_ui/PrivacyPolicyPopup.h"
#include "game/mining/IBackpackService.h"
#include "game/player/IEquipmentService.h"
#include "game/save_load/ISaveLoadService.h"
#include "game/save_load/ProgressService.h"
#include "tests/game_flow/GameRunSupport.h"

namespace GameFlow::test {
namespace {

using TolvarSDK::GameStateMachine::Implementation::GameStateMachine;
using TolvarSDK::GameStateMachine::Interfaces::IGameStateMachine;

/// A balance loader that fills the store within the call, as a loader with everything cached
/// would: the start-up must keep its order without the slow load that usually comes first.
class ImmediateBalanceLoader final : public GameData::IBalanceLoader {
 public:
  explicit ImmediateBalanceLoader(GameData::IAssetBalance& store) : store(store) {}
  dreeve::Task<GameData::IAssetBalance*> LoadBalanceAsync() override {
    auto& catalog = dreeve::ContentCatalog::Current();
    store.Clear();
    for (const dreeve::CatalogEntry* entry : catalog.EntriesWithLabel("Balance"))
      (void)store.AddAsset(catalog.LoadAsset<GameData::BalanceDataAsset>(entry->key));
    co_return &store;
  }
  GameData::IAssetBalance& store;
};

/// The global scope with that loader in place of the content one; the rest of its table stays.
class ImmediateBalanceGlobalDIContainer final : public GlobalDIContainer {
 protected:
  void RegisterBalanceLoader(dreeve::ContainerBuilder& builder) override {
    auto balance = std::make_unique<GameData::BalanceAsset>();
    auto loader = std::make_unique<ImmediateBalanceLoader>(*balance);
    builder.RegisterInstance(std::move(balance)).As<GameData::IAssetBalance, GameData::IBalance>();
    builder.RegisterInstance(std::move(loader)).As<GameData::IBalanceLoader>();
  }
};

}  // namespace

void RegisterStartupTraceTestTypes(dreeve::Registries& registries) {
  dreeve::TypeRegistry& registry = registries.types;
  registry.RegisterComponent<ImmediateBalanceGlobalDIContainer>("ImmediateBalanceGlobalDIContainer")
      .Base<GlobalDIContainer>();
}

namespace {

/// The facts watched, each with the first frame it held (0 = the first scene's frame).
class StartupTrace {
 public:
  void Record(const std::string& fact, int frame) { first.try_emplace(fact, frame); }
  bool Has(const std::string& fact) const { return first.count(fact) != 0; }
  int At(const std::string& fact) const {
    auto it = first.find(fact);
    return it == first.end() ? -1 : it->second;
  }
  std::map<std::string, int> first;
};

class StartupTraceTest : public GameRunTest {
 protected:
  /// Runs the start-up until the player is taken over (or `maxFrames`), sampling after the first
  /// scene's frame and after every later frame.
  void Trace(int maxFrames = 600) {
    Boot();
    Sample(0);
    for (int frame = 1; frame <= maxFrames && !trace.Has("HUD shown"); ++frame) {
      Step(1.f / 60.f);
      Sample(frame);
    }
  }

  void Sample(int frame) {
    if (dreeve::GameObject::Find("UIRoot") != nullptr) trace.Record("UIRoot", frame);
    if (auto* progress = dynamic_cast<SaveLoad::ProgressService*>(Made<SaveLoad::IProgressService>())) {
      const std::vector<std::string> ids = progress->RegisteredIds();
      if (!ids.empty()) registeredAtFirst.try_emplace(frame, ids);
      for (const std::string& id : ids) trace.Record(id + " registered", frame);
      if (!ids.empty()) lastIds = ids;
    }
    if (auto* machine = dynamic_cast<GameStateMachine*>(Made<IGameStateMachine>())) {
      auto* active = machine->ActiveState();
      if (dynamic_cast<BootstrapState*>(active) != nullptr) trace.Record("Bootstrap", frame);
      if (dynamic_cast<LoadLevelState*>(active) != nullptr) trace.Record("LoadLevel", frame);
      if (dynamic_cast<GameplayState*>(active) != nullptr) trace.Record("Gameplay", frame);
    }
    if (auto* ui = dynamic_cast<Foundation::UIService*>(Made<Foundation::IUIService>())) {
      if (dynamic_cast<GameUI::GameplayHUDScreen*>(ui->ActiveScreen()) != nullptr) trace.Record("HUD shown", frame);
    }
    for (auto* popup : Popups())
      if (popup->gameObject()->activeInHierarchy()) trace.Record("popup shown", frame);
    if (auto* backpack = Made<Mining::IBackpackService>()) {
      if (!savedMaterial.empty() && backpack->Content().count(savedMaterial) != 0)
        trace.Record("Backpack record", frame);
    }
    if (auto* equipment = Made<Player::IEquipmentService>()) {
      // The saved record lacks one starting tool; the initial state (no record) would have them all.
      bool ownsAny = false;
      for (auto type : {GameData::ToolType::Axe, GameData::ToolType::Pickaxe, GameData::ToolType::Machete,
                        GameData::ToolType::Shovel})
        ownsAny = ownsAny || equipment->TryGetTool(type) != nullptr;
      if (removedTool && ownsAny && equipment->TryGetTool(*removedTool) == nullptr)
        trace.Record("PlayerEquipment record", frame);
    }
    if (auto* factory = Made<ICharactersFactory>(); factory != nullptr && factory->Player() != nullptr)
      trace.Record("player", frame);
    if (auto* pools = dynamic_cast<Foundation::InstancePoolService*>(Made<Foundation::IInstancePoolService>())) {
      for (const char* key : {GameplayState::FIBER_POOL_KEY, GameplayState::NON_INTERACTABLE_FIBER_POOL_KEY}) {
        Foundation::InstancePool* pool = pools->FindPool(key);
        if (pool != nullptr && pool->CountInactive() >= GameplayState::PREWARM_AMOUNT)
          trace.Record(std::string(key) + " filled", frame);
      }
    }
  }

  /// The consent popups made so far (they live under the kept root "UIRoot").
  static std::vector<GameUI::PrivacyPolicyPopup*> Popups() {
    dreeve::GameObject* root = dreeve::GameObject::Find("UIRoot");
    if (root == nullptr) return {};
    return root->GetComponentsInChildren<GameUI::PrivacyPolicyPopup>(true);
  }

  /// A first launch that reaches gameplay, puts a material in the backpack, gives up a starting
  /// tool and saves, so that the traced launch has records to hand out.
  void SaveProgressOfAnEarlierLaunch() {
    GiveConsent();
    Boot();
    ASSERT_TRUE(StepUntil([&] {
      auto* factory = Made<ICharactersFactory>();
      return factory != nullptr && factory->Player() != nullptr;
    })) << "the first launch never reached gameplay";
    auto* balance = Made<GameData::IBalance>();
    ASSERT_NE(balance, nullptr);
    for (const auto& material : balance->GetAll<TolvarGame::Balance::Halvern::MaterialObject>()) {
      if (!material->IsPremium()) {
        savedMaterial = material->Id();
        break;
      }
    }
    ASSERT_FALSE(savedMaterial.empty()) << "the bundled balance has no material that goes in the backpack";
    Made<Mining::IBackpackService>()->AddMaterials(GameData::MaterialStack(savedMaterial, 3));
    auto* equipment = Made<Player::IEquipmentService>();
    for (auto type : {GameData::ToolType::Axe, GameData::ToolType::Pickaxe, GameData::ToolType::Shovel}) {
      if (auto tool = equipment->TryGetTool(type)) {
        equipment->RemoveTool(tool->Id());
        removedTool = type;
        break;
      }
    }
    ASSERT_TRUE(removedTool.has_value()) << "the bundled balance gives no starting tool";
    Made<SaveLoad::ISaveLoadService>()->SaveProgress();
    ASSERT_TRUE(std::filesystem::exists(dataFolder / "MainSave.save"));
    Relaunch();
    trace = {};
    registeredAtFirst.clear();
  }

  void ExpectTheOrderOfTheStartUp() {
    SCOPED_TRACE(::testing::PrintToString(trace.first));
    // The first scene's frame: the container is built and the state machine resolved.
    EXPECT_EQ(trace.At("UIRoot"), 0);
    EXPECT_EQ(trace.At("Backpack registered"), 0);
    EXPECT_EQ(trace.At("Bootstrap"), 0);
    ASSERT_TRUE(registeredAtFirst.count(0));
    EXPECT_EQ(registeredAtFirst.at(0), std::vector<std::string>{"Backpack"});
    // The entry points start at the beginning of the next frame.
    EXPECT_EQ(trace.At("PlayerEquipment registered"), 1);
    // The single progress load hands both records, Backpack's first (registration order).
    ASSERT_TRUE(trace.Has("Backpack record"));
    EXPECT_EQ(trace.At("PlayerEquipment record"), trace.At("Backpack record"));
    EXPECT_GE(trace.At("Backpack record"), trace.At("PlayerEquipment registered"));
    // The chest spawner registers when the gameplay state injects the chest commands, after the
    // load: it was handed nothing by it.
    EXPECT_EQ(lastIds, (std::vector<std::string>{"Backpack", "PlayerEquipment", "ChestSpawner"}));
    ASSERT_TRUE(trace.Has("ChestSpawner registered"));
    EXPECT_GT(trace.At("ChestSpawner registered"), trace.At("Backpack record"));
    EXPECT_GE(trace.At("ChestSpawner registered"), trace.At("Gameplay"));
    // Then the level, its scope and gameplay; the player in the frame the command load ended.
    EXPECT_GE(trace.At("LoadLevel"), trace.At("Backpack record"));
    EXPECT_GT(trace.At("Gameplay"), trace.At("LoadLevel"));
    ASSERT_TRUE(trace.Has("player"));
    EXPECT_GE(trace.At("player"), trace.At("Gameplay"));
    // The HUD and "Fiber" requests start in the player's frame: with one frame of content latency
    // their results land in the next one, not earlier.
    EXPECT_EQ(trace.At("HUD shown"), trace.At("player") + 1);
    EXPECT_EQ(trace.At("Fiber filled"), trace.At("player") + 1);
  }

  StartupTrace trace;
  std::map<int, std::vector<std::string>> registeredAtFirst;
  std::vector<std::string> lastIds;
  std::string savedMaterial;
  std::optional<GameData::ToolType> removedTool;
};

TEST_F(StartupTraceTest, WithConsentGivenTheStartUpRunsInItsOrderWithoutThePopup) {
  SaveProgressOfAnEarlierLaunch();
  Trace();
  ExpectTheOrderOfTheStartUp();
  EXPECT_FALSE(trace.Has("popup shown"));
  // The second pool fills only after the first.
  for (int i = 0; i < 30 && !trace.Has("NonInteractableFiber filled"); ++i) {
    Step(1.f / 60.f);
    Sample(1000 + i);
  }
  ASSERT_TRUE(trace.Has("NonInteractableFiber filled"));
  EXPECT_GT(trace.At("NonInteractableFiber filled"), trace.At("Fiber filled"));
}

TEST_F(StartupTraceTest, WithoutConsentNothingFollowsUntilThePlayerAccepts) {
  SaveProgressOfAnEarlierLaunch();
  dreeve::Preferences::DeleteKey("PrivacyPolicyAcepted");
  Boot();
  Sample(0);
  for (int frame = 1; frame <= 120; ++frame) {
    Step(1.f / 60.f);
    Sample(frame);
  }
  EXPECT_TRUE(trace.Has("popup shown"));
  EXPECT_EQ(trace.At("PlayerEquipment registered"), 1);
  EXPECT_FALSE(trace.Has("Backpack record")) << "the progress load ran before consent";
  EXPECT_FALSE(trace.Has("LoadLevel"));

  auto popups = Popups();
  ASSERT_EQ(popups.size(), 1u);
  ASSERT_TRUE(popups.front()->ButtonAcceptAll()->Click());
  const int accepted = 120;
  for (int frame = accepted + 1; frame <= accepted + 600 && !trace.Has("HUD shown"); ++frame) {
    Step(1.f / 60.f);
    Sample(frame);
  }
  EXPECT_FALSE(popups.front()->gameObject()->activeSelf()) << "the popup hides itself on accept";
  EXPECT_EQ(dreeve::Preferences::GetInt("PrivacyPolicyAcepted"), 1);
  ASSERT_TRUE(trace.Has("Backpack record"));
  EXPECT_GT(trace.At("Backpack record"), accepted);
  EXPECT_EQ(trace.At("PlayerEquipment record"), trace.At("Backpack record"));
  EXPECT_EQ(trace.At("HUD shown"), trace.At("player") + 1);
}

TEST_F(StartupTraceTest, ALoaderThatFinishesAtOnceDoesNotMoveTheProgressLoadBeforeTheEntryPoints) {
  SaveProgressOfAnEarlierLaunch();
  // The same bundled content, with the global scope template made of the scope above.
  const auto content = dataFolder / "content";
  std::filesystem::copy(contentFolder, content, std::filesystem::copy_options::recursive);
  contentFolder = content;
  auto& catalog = engine->System<dreeve::ContentCatalog>();
  catalog.Open(contentFolder);
  const std::string scopeFile = catalog.FindEntry("GlobalDIContainer")->file;
  const auto scopePath = contentFolder / scopeFile;
  std::string text = *dreeve::Files::ReadAllText(scopePath);
  const std::string from = "\"GlobalDIContainer\"";
  const auto at = text.find("\"type\": " + from);
  ASSERT_NE(at, std::string::npos) << "the global scope template names its component type as expected";
  text.replace(at + 8, from.size(), "\"ImmediateBalanceGlobalDIContainer\"");
  std::ofstream(scopePath) << text;

  Trace();
  ExpectTheOrderOfTheStartUp();
}

}  // namespace
}  // namespace GameFlow::test
