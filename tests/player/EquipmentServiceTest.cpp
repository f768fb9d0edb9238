/*
 * Tests which tools the player owns, how that set changes, and how it is saved and restored.
 * EquipmentTest drives a service directly: Adopt feeds it a saved record, Saved reads back the
 * record it would store, and log captures and callbacks show which requests were refused.
 * EquipmentSaveTest runs the same service inside a container with the real save/load service and a
 * temporary folder, where it registers itself once a frame starts and unregisters when the
 * container goes. Balance and progress belong to the fixture, so they carry over from one
 * container to the next.
 */
#include <gmock/gmock.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/di/ContainerBuilder.h"
#include "game/game_data/BalanceAsset.h"
#include "game/game_data/MaterialObject.h"
#include "game/player/EquipmentService.h"
#include "game/save_load/DreeveSaveFilter.h"
#include "game/save_load/ForwardJsonProvider.h"
#include "game/save_load/LocalFileManagementProvider.h"
#include "game/save_load/ProgressService.h"
#include "game/save_load/SaveLoadService.h"
#include "game/save_load/records/BackpackStateData.h"
#include "game/save_load/records/PlayerEquipmentStateData.h"
#include "tests/support/EngineFixture.h"

namespace Player::test {
namespace {

namespace fs = std::filesystem;
using SaveLoad::PlayerEquipmentStateData;
using ::testing::ElementsAre;
using TolvarGame::Balance::Halvern::ToolObject;
using TolvarGame::Balance::Halvern::ToolType;

/// An equipment service over a real balance store holding Axe1 (power 1) -> Axe2 (power 3) ->
/// Axe3 (power 5), Pickaxe1 (power 2), Shovel2 (not a starting tool) and the material Coin, with a
/// real registry.
class EquipmentTest : public dreeve::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    AddTool("Axe1", ToolType::Axe, 1, "Axe2");
    AddTool("Axe2", ToolType::Axe, 3, "Axe3");
    AddTool("Axe3", ToolType::Axe, 5, "");
    AddTool("Pickaxe1", ToolType::Pickaxe, 2, "");
    AddTool("Shovel2", ToolType::Shovel, 1, "");
    auto coin = std::make_shared<TolvarGame::Balance::Halvern::MaterialObject>();
    coin->SetId("Coin");
    ASSERT_TRUE(balance.AddObject(coin));
    service = std::make_unique<EquipmentService>(progress, balance);
  }
  // The next level is stored as given, so a tool may name a record that the balance does not hold.
  void AddTool(const std::string& id, ToolType type, int power, const std::string& next) {
    auto tool = std::make_shared<ToolObject>();
    tool->SetId(id);
    tool->Type = type;
    tool->Power = power;
    tool->NextLevelId = next;
    ASSERT_TRUE(balance.AddObject(tool));
  }
  // Reads the tools through the record meant for the save file, not through the getters. A wrong
  // record or a missing list fails the test but still returns an empty list, so the caller's check
  // can go on.
  std::vector<std::string> Saved() {
    auto record = std::dynamic_pointer_cast<PlayerEquipmentStateData>(service->GetState());
    EXPECT_TRUE(record && record->Tools);
    return record && record->Tools ? *record->Tools : std::vector<std::string>{};
  }
  // Replaces everything owned with the given list; nullopt stands for a record that has no list at
  // all. No frame runs here, so the task has to be complete on return, and GetResult rethrows a
  // failure it may hold.
  void Adopt(std::optional<std::vector<std::string>> tools) {
    auto record = std::make_shared<PlayerEquipmentStateData>();
    record->Tools = std::move(tools);
    auto task = service->SetStateAsync(record);
    ASSERT_TRUE(task.IsCompleted());
    task.GetResult();
  }
  // "-" stands for no tool, which lets the tests compare plain strings; the case table below uses
  // the same sign.
  std::string Owned(ToolType type) const {
    auto tool = service->TryGetTool(type);
    return tool ? tool->Id() : "-";
  }

  GameData::BalanceAsset balance;
  SaveLoad::ProgressService progress;
  // Declared after the balance and the progress service it was given, and so destroyed before
  // them.
  std::unique_ptr<EquipmentService> service;
};

TEST_F(EquipmentTest, FreshStartOwnsTheStartingToolsAndSavesThem) {
  auto init = service->InitState();
  ASSERT_TRUE(init.IsCompleted());
  init.GetResult();
  EXPECT_EQ(Owned(ToolType::Axe), "Axe1");
  EXPECT_EQ(Owned(ToolType::Pickaxe), "Pickaxe1");
  // Shovel2 has power 1 just like Axe1, so it is not the power that makes a starting tool.
  EXPECT_EQ(Owned(ToolType::Shovel), "-");
  EXPECT_THAT(Saved(), ElementsAre("Axe1", "Pickaxe1"));
}

TEST_F(EquipmentTest, BestToolIsTheOwnedOneWhenStrongEnough) {
  Adopt(std::vector<std::string>{"Axe1", "Pickaxe1"});
  struct Case {
    ToolType type;
    int power;
    const char* expected;  // "-" for none
  };
  // The power is a minimum: Axe1 with power 1 serves 0 and 1 but not 2. Axe2 would be strong
  // enough, but only owned tools are considered.
  const Case cases[] = {
      {ToolType::Axe, 1, "Axe1"},         {ToolType::Axe, 2, "-"},     {ToolType::Axe, 0, "Axe1"},
      {ToolType::Pickaxe, 2, "Pickaxe1"}, {ToolType::Pickaxe, 3, "-"}, {ToolType::Shovel, 1, "-"},
      {ToolType::Unknown, 0, "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(GameData::ToString(c.type)) + " " + std::to_string(c.power));
    std::shared_ptr<ToolObject> result = std::make_shared<ToolObject>();  // must be cleared on failure
    const bool found = service->FindBestToolFor(c.type, c.power, result);
    EXPECT_EQ(found, std::string(c.expected) != "-");
    EXPECT_EQ(result ? result->Id() : "-", c.expected);
  }
}

TEST_F(EquipmentTest, AddAndRemoveLogTheirRefusalsAndCallBackOnChange) {
  Adopt(std::vector<std::string>{"Axe1"});
  std::vector<std::string> calls;
  service->SetOnToolAdded([&](const std::string& id) { calls.push_back("added " + id); });
  service->SetOnToolRemoved([&](const std::string& id) { calls.push_back("removed " + id); });
  // Starts after Adopt, so the counts cover only the calls below.
  dreeve::LogCapture log;

  service->AddTool("Sword1");      // no such record
  service->AddTool("Axe1");        // owned already
  service->RemoveTool("Shovel2");  // exists, not owned
  service->RemoveTool("Sword1");   // no such record
  service->AddTool("Coin");        // a record, but not a tool
  EXPECT_THAT(calls, ElementsAre());
  // Twice, once from AddTool and once from RemoveTool. Coin gets the same message, because a
  // record of another type counts as no tool.
  EXPECT_EQ(log.Count(dreeve::LogLevel::Error, "Tool with ID - Sword1 not exist"), 2);
  EXPECT_EQ(log.Count(dreeve::LogLevel::Error, "Tool with ID - Coin not exist"), 1);
  EXPECT_EQ(log.Count(dreeve::LogLevel::Error, "Tool with ID - Axe1 already added"), 1);
  EXPECT_EQ(log.Count(dreeve::LogLevel::Error, "Player dont have tool with ID - Shovel2"), 1);
  EXPECT_THAT(Saved(), ElementsAre("Axe1"));

  service->AddTool("Axe3");  // replaces the axe
  service->AddTool("Shovel2");
  service->RemoveTool("Axe3");
  // Replacing Axe1 reports only the added tool, with no "removed Axe1". Removing Axe3 afterwards
  // does not bring Axe1 back.
  EXPECT_THAT(calls, ElementsAre("added Axe3", "added Shovel2", "removed Axe3"));
  EXPECT_EQ(Owned(ToolType::Axe), "-");
  EXPECT_THAT(Saved(), ElementsAre("Shovel2"));

  // The callbacks are plain properties: setting one replaces the previous one.
  int second = 0;
  service->SetOnToolAdded([&](const std::string&) { ++second; });
  service->AddTool("Axe1");
  EXPECT_EQ(second, 1);
  // Still the three entries from before, as the first callback no longer runs.
  EXPECT_EQ(calls.size(), 3u);
}

TEST_F(EquipmentTest, UpgradeWalksTheChainAndKeepsTheToolWhenTheNextLevelIsMissing) {
  // Added when the service already exists, so this works only because the service looks tools up
  // on demand instead of copying the balance when it is built.
  AddTool("Machete1", ToolType::Machete, 1, "Machete2");  // Machete2 is not in the balance
  Adopt(std::vector<std::string>{"Axe1", "Machete1"});
  int upgrades = 0;
  service->SetOnToolUpgraded([&] { ++upgrades; });

  // Each call follows NextLevelId by one step: Axe1 to Axe2, then Axe2 to Axe3.
  service->UpgradeTool(ToolType::Axe);
  EXPECT_EQ(Owned(ToolType::Axe), "Axe2");
  service->UpgradeTool(ToolType::Axe);
  EXPECT_EQ(Owned(ToolType::Axe), "Axe3");
  EXPECT_EQ(upgrades, 2);

  dreeve::LogCapture log;
  // A next level that is named but missing is logged, not thrown, and the upgrade callback stays
  // silent.
  service->UpgradeTool(ToolType::Machete);
  EXPECT_EQ(log.Count(dreeve::LogLevel::Error, "Tool with ID - Machete2 not exist"), 1);
  EXPECT_EQ(Owned(ToolType::Machete), "Machete1");
  EXPECT_EQ(upgrades, 2);
  std::shared_ptr<ToolObject> machete;
  EXPECT_TRUE(service->FindBestToolFor(ToolType::Machete, 1, machete));
  EXPECT_THAT(Saved(), ElementsAre("Axe3", "Machete1"));

  // Outside the contract: nothing owned of the type, or the last level.
  EXPECT_THROW(service->UpgradeTool(ToolType::Shovel), std::logic_error);
  EXPECT_THROW(service->UpgradeTool(ToolType::Axe), std::logic_error);
  // The throw comes before any change, so both the tool and the callback count stay as they were.
  EXPECT_EQ(Owned(ToolType::Axe), "Axe3");
  EXPECT_EQ(upgrades, 2);
}

TEST_F(EquipmentTest, SavedRecordsAdoptWhatTheBalanceStillHolds) {
  dreeve::LogCapture log;
  Adopt(std::vector<std::string>{"Axe2", "Sword1", "Pickaxe1"});  // Sword1 left the balance
  EXPECT_THAT(Saved(), ElementsAre("Axe2", "Pickaxe1"));
  EXPECT_TRUE(log.Contains("Sword1"));

  // Two of one type (after a balance change): the stronger stays, whatever the order.
  Adopt(std::vector<std::string>{"Axe3", "Axe1"});
  EXPECT_THAT(Saved(), ElementsAre("Axe3"));
  Adopt(std::vector<std::string>{"Axe1", "Axe3"});
  EXPECT_THAT(Saved(), ElementsAre("Axe3"));

  // A record without a tool list owns nothing instead of failing the load.
  Adopt(std::nullopt);
  EXPECT_THAT(Saved(), ElementsAre());
  EXPECT_TRUE(log.Contains("no tool list"));

  // Another owner's record is ignored.
  Adopt(std::vector<std::string>{"Axe1"});
  auto other = service->SetStateAsync(std::make_shared<Script::SaveLoad::StateObjectsData::BackpackStateData>());
  EXPECT_TRUE(other.IsCompleted());
  EXPECT_THAT(Saved(), ElementsAre("Axe1"));
}

TEST_F(EquipmentTest, ASecondStartingToolOfOneTypeFailsTheInitialisation) {
  // Clashes with Axe1 over the one place for an axe. It enters the balance last, when both regular
  // starting tools are already there.
  AddTool("BigAxe1", ToolType::Axe, 2, "");
  auto init = service->InitState();
  // The failure travels in the task; InitState itself does not throw, and GetResult does.
  ASSERT_TRUE(init.IsFaulted());
  try {
    init.GetResult();
    // Without this the test would pass silently if GetResult returned normally.
    FAIL() << "expected a failure";
  } catch (const std::runtime_error& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr("Axe1 and BigAxe1"));
  }
  EXPECT_THAT(Saved(), ElementsAre("Axe1", "Pickaxe1"));  // added before the failure
}

/// The whole path: the service as an entry point of a container with the real save/load service
/// writing to a temporary data folder. The registry outlives the scopes, so that the
/// unregistration at disposal shows.
class EquipmentSaveTest : public EquipmentTest {
 protected:
  void SetUp() override {
    EquipmentTest::SetUp();
    // The process id and the test name keep tests that run in parallel out of each other's
    // folders; leftovers under the same name are cleared before use.
    folder = fs::temp_directory_path() / ("dreeve-equipment-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override {
    // The container goes first, while the progress service it unregisters from and the save folder
    // still exist.
    container.reset();
    std::error_code ec;
    // The overload with an error code does not throw, so a failed clean-up cannot stop the base
    // TearDown.
    fs::remove_all(folder, ec);
    EquipmentTest::TearDown();
  }
  void BuildScope() {
    dreeve::ContainerBuilder builder;
    // Registered as existing instances, so every container built in a test shares the fixture's
    // balance and registry.
    builder.RegisterInstance(balance).As<GameData::IBalance>();
    builder.RegisterInstance(progress).As<SaveLoad::IProgressService>();
    builder.Register<SaveLoad::ForwardJsonProvider>().As<SaveLoad::ISerializeProvider<std::string>>();
    builder.Register<SaveLoad::LocalFileManagementProvider>().As<SaveLoad::IDataManagementProvider<std::string>>();
    // The filter carries the folder, which is how the saves end up there.
    builder.RegisterInstance(std::make_unique<SaveLoad::DreeveSaveFilter>(folder.string())).As<SaveLoad::IFileFilter>();
    // The types after the service are its constructor parameters, which the container fills from
    // the registrations above.
    builder
        .Register<SaveLoad::SaveLoadService, SaveLoad::IProgressService&, SaveLoad::ISerializeProvider<std::string>&,
                  SaveLoad::IDataManagementProvider<std::string>&, SaveLoad::IFileFilter&>()
        .As<SaveLoad::ISaveLoadService>();
    builder.RegisterEntryPoint<EquipmentService, SaveLoad::IProgressService&, GameData::IBalance&>()
        .As<IEquipmentService>();
    container = builder.Build();
  }
  void Load() {
    // Rethrows a failed load, so a test that gets past this call knows the load itself succeeded.
    auto load = container->Resolve<SaveLoad::ISaveLoadService>().LoadProgressAsync(nullptr);
    ASSERT_TRUE(load.IsCompleted());
    load.GetResult();
  }
  std::vector<std::string> Registered() {
    std::vector<std::string> ids;
    for (const auto& r : progress.GetAllStateObjects()) ids.push_back(r->Id());
    return ids;
  }

  fs::path folder;
  std::unique_ptr<dreeve::Container> container;
};

TEST_F(EquipmentSaveTest, RegistersAtTheNextFrameStartAndItsToolsLastAcrossRuns) {
  BuildScope();
  // The fixture's own service exists by now as well, so constructing one does not register it;
  // only the start of an entry point does.
  EXPECT_THAT(Registered(), ElementsAre());  // built, not started
  Step(0.25f);
  EXPECT_THAT(Registered(), ElementsAre("PlayerEquipment"));

  Load();  // no files: the starting tools
  auto& equipment = container->Resolve<IEquipmentService>();
  EXPECT_EQ(equipment.TryGetTool(ToolType::Axe)->Id(), "Axe1");
  equipment.UpgradeTool(ToolType::Axe);
  container->Resolve<SaveLoad::ISaveLoadService>().SaveProgress();
  const auto text = dreeve::Files::ReadAllText(folder / "MainSave.save");
  ASSERT_TRUE(text);
  EXPECT_THAT(*text, ::testing::HasSubstr("\"PlayerEquipment\""));
  EXPECT_THAT(*text, ::testing::HasSubstr("\"Axe2\""));

  // Disposing the scope unregisters it; the next run reads the tools back.
  container.reset();
  EXPECT_THAT(Registered(), ElementsAre());
  BuildScope();
  Step(0.25f);
  Load();
  auto& again = container->Resolve<IEquipmentService>();
  // Axe2 can only come from the file, since a fresh start would give Axe1.
  EXPECT_EQ(again.TryGetTool(ToolType::Axe)->Id(), "Axe2");
  EXPECT_EQ(again.TryGetTool(ToolType::Pickaxe)->Id(), "Pickaxe1");
}

TEST_F(EquipmentSaveTest, ABrokenStartingSetIsLoggedAndTheLoadGoesOn) {
  AddTool("BigAxe1", ToolType::Axe, 2, "");
  BuildScope();
  Step(0.25f);
  dreeve::LogCapture log;
  Load();
  // The save/load service logs the failed initialisation instead of passing it on, or Load would
  // have thrown. The tools added before the clash stay owned, as the pickaxe below shows.
  EXPECT_TRUE(log.Contains("Axe1 and BigAxe1"));
  EXPECT_EQ(container->Resolve<IEquipmentService>().TryGetTool(ToolType::Pickaxe)->Id(), "Pickaxe1");
}

}  // namespace
}  // namespace Player::test
