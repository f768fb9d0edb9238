// The chest spawner: ids, the table of unopened chests, its record, restores (in order, snapped,
// under their saved ids, with a save during one), the chests of a gone level, and the saved chests
// that come back although the service is made after the start-up load.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/save_load/DreeveSaveFilter.h"
#include "game/save_load/ForwardJsonProvider.h"
#include "game/save_load/LocalFileManagementProvider.h"
#include "game/save_load/SaveLoadService.h"
#include "game/save_load/records/BackpackStateData.h"
#include "game/treasure/OpenChestCommand.h"
#include "tests/treasure/TreasureTestSupport.h"

namespace Treasure::test {
namespace {

using dreeve::Vector3;
using SaveLoad::ChestData;
using SaveLoad::ChestSpawnerData;

// Checks the spawner mostly through the record it gives for a save, so the tests cover what would
// be written and not only the live table.
class ChestSpawnerTest : public TreasureTest {
 protected:
  // Asks the spawner anew at each call, so a result shows the table as it was at that moment.
  std::shared_ptr<ChestSpawnerData> State() {
    auto state = std::dynamic_pointer_cast<ChestSpawnerData>(Spawner().GetState());
    // `EXPECT` and not `ASSERT`, which cannot be used in a function that returns a value.
    EXPECT_TRUE(state);
    return state;
  }
  std::vector<std::string> SavedIds() {
    std::vector<std::string> ids;
    // Held in a local: in a loop directly over `State()->Chests()` the temporary pointer could let
    // the record go before the first pass.
    const auto state = State();
    for (const ChestData& chest : state->Chests()) ids.push_back(chest.Id);
    return ids;
  }
  // Every saved chest shares one template and one drop, so the tests tell them apart by id and
  // position.
  static ChestData Saved(const std::string& id, Vector3 at, float yaw = 0) {
    ChestData data;
    data.Id = id;
    data.PrefabKey = "Prefab_Chest";
    data.DropCollectionId = "Drop_Chest";
    data.Position = SaveLoad::Vector3Data{at.x, at.y, at.z};
    data.Rotation = SaveLoad::Vector3Data{0, yaw, 0};
    return data;
  }
  // The name a record must carry to belong to the level now active.
  std::string Scene() { return engine->ActiveScene().Name(); }

  dreeve::LogCapture log;
};

TEST_F(ChestSpawnerTest, IdsAreNewGivenOrReplacing) {
  OpenTreasure();
  // An empty id asks the spawner to settle one itself.
  Chest* fresh = Spawn("", Vector3(1, 0, 1));
  ASSERT_NE(fresh, nullptr);
  // "Chest_" and then 36 characters: 32 lowercase hex digits in five groups, joined by four
  // hyphens.
  EXPECT_THAT(fresh->Id(),
              ::testing::MatchesRegex("Chest_[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"));
  EXPECT_EQ(fresh->prefabKey, "Prefab_Chest");
  // Compares addresses: the chest must hold the catalogue's own asset, not an equal one.
  EXPECT_EQ(fresh->Drop(), DropAsset("Drop_Chest").Get());

  Chest* given = Spawn("Chest_Given", Vector3(2, 0, 1));
  ASSERT_NE(given, nullptr);
  EXPECT_EQ(given->Id(), "Chest_Given");
  // The same id with another place and drop, so the record shows which of the two chests it
  // describes.
  Chest* replacing = Spawn("Chest_Given", Vector3(3, 0, 1), "Drop_Extra");
  EXPECT_THAT(SavedIds(), ::testing::ElementsAre(fresh->Id(), "Chest_Given"));
  EXPECT_EQ(Spawner().ChestsCount(), 2);
  // Stops the test here if the size is wrong, since the next lines index the second entry.
  ASSERT_EQ(State()->Chests().size(), 2u);
  EXPECT_EQ(State()->Chests()[1].DropCollectionId, "Drop_Extra") << "the second chest took the place";
  EXPECT_NEAR(State()->Chests()[1].Position.x, 3.f, 1e-4f);
  (void)replacing;
}

TEST_F(ChestSpawnerTest, AnIdAuthoredOnTheTemplateIsKeptSoEachSpawnReplacesTheLast) {
  ChestTemplate("Prefab_Authored", "Chest_Authored");
  OpenTreasure();
  Spawn("", Vector3(1, 0, 1), "Drop_Chest", "Prefab_Authored");
  Chest* second = Spawn("", Vector3(2, 0, 1), "Drop_Chest", "Prefab_Authored");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Id(), "Chest_Authored");
  EXPECT_THAT(SavedIds(), ::testing::ElementsAre("Chest_Authored"));
  // x is 2, the second spawn's place; the first chest would give 1.
  EXPECT_NEAR(State()->Chests()[0].Position.x, 2.f, 1e-4f);
}

TEST_F(ChestSpawnerTest, OpeningRemovesAndAnEmptyTableGivesAnEmptyRecord) {
  OpenTreasure();
  // With no chests there is still a record, complete with scene name and id, not a null one.
  auto empty = State();
  EXPECT_TRUE(empty->Chests().empty());
  EXPECT_EQ(empty->SceneName(), Scene());
  EXPECT_EQ(empty->Id(), "ChestSpawner");

  Chest* kept = Spawn("Chest_A", Vector3(1, 0, 1));
  Chest* other = Spawn("Chest_B", Vector3(2, 0, 1));
  // Reports the opening directly, so no player or touch is needed.
  Spawner().PerformChestOpened(kept);
  EXPECT_THAT(SavedIds(), ::testing::ElementsAre("Chest_B"));
  // A placed chest, not the spawner's: opening it changes nothing.
  dreeve::GameObject* placed = Catalog().Instantiate("Prefab_Chest");
  Spawner().PerformChestOpened(placed->GetComponent<Chest>());
  EXPECT_THAT(SavedIds(), ::testing::ElementsAre("Chest_B"));
  (void)other;
}

TEST_F(ChestSpawnerTest, ThreeSavedChestsComeBackInOrderSnappedUnderTheirIds) {
  OpenTreasure();
  // Makes each chest take several frames, so that the steps of the restore can be seen one at a
  // time.
  Catalog().SetLatencyFrames(3);
  // Saved 5 units up, so that a restored height near 0 can only come from snapping to the ground.
  auto record = std::make_shared<ChestSpawnerData>(
      Scene(), std::vector<ChestData>{Saved("Chest_1", Vector3(1, 5, 1), 90), Saved("Chest_2", Vector3(2, 5, 2)),
                                      Saved("Chest_3", Vector3(3, 5, 3))});
  auto restore = Spawner().SetStateAsync(record);
  std::vector<int> counts;
  // Bounded at 30 frames, so a restore that hangs fails the assertion below and does not block the
  // run.
  for (int i = 0; i < 30 && !restore.IsCompleted(); ++i) {
    Step(kFrame);
    // Notes the count only when it changes. Chests made together in one frame would give 0, 3 and
    // fail the check for 0, 1, 2, 3.
    if (counts.empty() || counts.back() != Spawner().ChestsCount()) counts.push_back(Spawner().ChestsCount());
  }
  ASSERT_TRUE(restore.IsCompleted());
  EXPECT_THAT(counts, ::testing::ElementsAre(0, 1, 2, 3)) << "one after another";
  EXPECT_THAT(SavedIds(), ::testing::ElementsAre("Chest_1", "Chest_2", "Chest_3"));
  const auto state = State();
  for (const ChestData& chest : state->Chests()) EXPECT_NEAR(chest.Position.y, 0.f, 0.2f) << "snapped";
  EXPECT_NEAR(State()->Chests()[0].Rotation.y, 90.f, 1e-3f);
  EXPECT_EQ(State()->Chests()[0].DropCollectionId, "Drop_Chest");
  EXPECT_EQ(log.Count(dreeve::LogLevel::Error), 0);
}

TEST_F(ChestSpawnerTest, ASaveDuringARestoreWritesTheChestsNotYetMade) {
  OpenTreasure();
  Catalog().SetLatencyFrames(3);
  // Already in the table when the restore begins; it must stay, for a restore adds to the table
  // and does not clear it.
  Spawn("Chest_Old", Vector3(4, 0, 4));
  auto restore = Spawner().SetStateAsync(std::make_shared<ChestSpawnerData>(
      Scene(), std::vector<ChestData>{Saved("Chest_1", Vector3(1, 0, 1)), Saved("Chest_2", Vector3(2, 0, 2))}));
  // No frame has run since the restore began, so the two saved chests are still pending and the
  // record has to join them to the table.
  EXPECT_THAT(SavedIds(), ::testing::ElementsAre("Chest_Old", "Chest_1", "Chest_2"));
  // Stops at a count of 2, which is Chest_Old and Chest_1, leaving only Chest_2 pending.
  for (int i = 0; i < 30 && Spawner().ChestsCount() < 2; ++i) Step(kFrame);
  EXPECT_EQ(Spawner().PendingCount(), 1);
  // The same list as before: a chest that moves from pending to the table is neither lost nor
  // written twice.
  EXPECT_THAT(SavedIds(), ::testing::ElementsAre("Chest_Old", "Chest_1", "Chest_2"));
  for (int i = 0; i < 30 && !restore.IsCompleted(); ++i) Step(kFrame);
  EXPECT_THAT(SavedIds(), ::testing::ElementsAre("Chest_Old", "Chest_1", "Chest_2"));
  EXPECT_EQ(Spawner().PendingCount(), 0);
}

TEST_F(ChestSpawnerTest, ARecordOfAnotherTypeRestoresNothing) {
  OpenTreasure();
  // A backpack record: the restore has to finish without a chest, not hang or throw.
  auto restore = Spawner().SetStateAsync(std::make_shared<Script::SaveLoad::StateObjectsData::BackpackStateData>());
  Step(kFrame, 3);
  EXPECT_TRUE(restore.IsCompleted());
  EXPECT_EQ(Spawner().ChestsCount(), 0);
}

// The level's chests die with it (a restart reloads it); the table keeps no dead chest: a save
// afterwards writes the level's file without them, and does not fail.
TEST_F(ChestSpawnerTest, ARestartThenASaveWritesNoDeadChest) {
  Entry("Level", "scene", R"({"objects": [{"name": "Marker"}]})");
  OpenTreasure();
  // Loaded before the spawns, so that the chests belong to this level and go with it.
  Catalog().LoadScene("Level");
  Chest* a = Spawn("Chest_A", Vector3(1, 0, 1));
  Spawn("Chest_B", Vector3(2, 0, 2));
  // Destroyed without being opened, so the spawner gets no report and must leave the dead chest
  // out by itself. The step lets the destruction take effect.
  dreeve::Destroy(a->gameObject());
  Step(kFrame);
  EXPECT_EQ(Spawner().ChestsCount(), 1);
  EXPECT_THAT(SavedIds(), ::testing::ElementsAre("Chest_B"));

  Catalog().LoadScene("Level");  // the restart: the level and its chest go
  Step(kFrame);
  EXPECT_EQ(Spawner().ChestsCount(), 0);
  // Saves through the real service into a file, so the check covers the written text as well as
  // the record.
  SaveLoad::DreeveSaveFilter filter(data.Path().string());
  SaveLoad::LocalFileManagementProvider files;
  SaveLoad::ForwardJsonProvider json;
  SaveLoad::SaveLoadService saves(Service<SaveLoad::IProgressService>(), json, files, filter);
  saves.SaveProgress();
  std::ifstream file(data / "Level_Level.save");
  // The extra parentheses keep this from being read as a function declaration. A missing file
  // gives an empty text, which fails the check below.
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // An empty list is written out; the record is not simply left away.
  EXPECT_THAT(text, ::testing::HasSubstr("\"Chests\": []"));
  EXPECT_EQ(log.Count(dreeve::LogLevel::Error), 0);
}

// The service is made after the start-up load handed records out; it takes the record that load
// read for the active level and restores it, and keeps the save cache's records out of it.
TEST_F(ChestSpawnerTest, ASavedRecordOfTheActiveLevelComesBackWhenTheServiceIsMade) {
  OpenTreasure();
  auto& progress = Service<SaveLoad::IProgressService>();
  // The other level's record comes first, so taking the first one found would bring back the wrong
  // chest.
  SaveLoad::RecordList loaded{
      std::make_shared<ChestSpawnerData>("Other", std::vector<ChestData>{Saved("Chest_Else", Vector3(5, 0, 5))}),
      std::make_shared<ChestSpawnerData>(Scene(), std::vector<ChestData>{Saved("Chest_Here", Vector3(1, 0, 1))})};
  // Runs before the first call of `Spawner()`, so no spawner is there yet to receive its record.
  auto load = progress.UpdateStateAsync(loaded, nullptr);
  Step(kFrame, 2);
  (void)progress.GetAllStateObjects();  // a save before the service exists
  // The records are compared by pointer: the save just made must leave the loaded ones in place.
  EXPECT_TRUE(progress.GetLoadedStateObjects() == loaded);

  ChestSpawnerService& spawner = Spawner();
  // No frame has passed since the service was made, so the chest can be in the record only as a
  // pending one.
  EXPECT_THAT(SavedIds(), ::testing::ElementsAre("Chest_Here")) << "a save now keeps it";
  for (int i = 0; i < 20 && spawner.ChestsCount() == 0; ++i) Step(kFrame);
  ASSERT_EQ(spawner.ChestsCount(), 1);
  EXPECT_EQ(spawner.PendingCount(), 0);
  // Listed once now that it is live, and Chest_Else of the other level has not come in.
  EXPECT_THAT(SavedIds(), ::testing::ElementsAre("Chest_Here"));
  EXPECT_NEAR(State()->Chests()[0].Position.x, 1.f, 1e-4f);
}

}  // namespace
}  // namespace Treasure::test
