// The tile map library: the bake's numbering and root, the state operations on records (through
// the save codec too), the container rules, and the state debugger.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tasks/Task.h"
#include "game/save_load/SaveCodec.h"
#include "game/save_load/StateContainer.h"
#include "game/save_load/records/HalvernTileState.h"
#include "game/tiles/TileMapStateDebugger.h"
#include "tests/tiles/TileTestSupport.h"

namespace Tiles::test {
namespace {

using TolvarGames::TileMapSystem::ITileStateObject;
using TolvarGames::TileMapSystem::Tile;
using TolvarGames::TileMapSystem::TileMap;
using TolvarGames::TileMapSystem::TileMapId;
using TolvarGames::TileMapSystem::TileMapState;
using TolvarGames::TileMapSystem::TileStateContainer;

/// A second kind of tile state, to show that one container serves each provider its own class.
class MarkState : public ITileStateObject {
 public:
  int mark = 0;
};
class MarkProvider : public TolvarGames::TileMapSystem::TileStateProviderT<MarkState> {
 public:
  std::vector<int> applied;
  void ApplyState(MarkState& value) override { applied.push_back(value.mark); }
};

class TileMapTest : public TileTest {
 protected:
  /// A map with `count` tiles in two groups under the map (so sibling indices repeat); with
  /// `marks`, each tile has a second provider (of a class the save codec does not know).
  void MakeMap(int count, bool withMarks = true) {
    dreeve::ConstructionBatch batch;
    mapObject = dreeve::GameObject::Create("TileMap");
    mapObject->AddComponent<TileMapId>()->id = "TileMap_Test";
    map = mapObject->AddComponent<TileMap>();
    dreeve::GameObject* north = dreeve::GameObject::Create("North", mapObject->transform());
    dreeve::GameObject* south = dreeve::GameObject::Create("South", mapObject->transform());
    for (int i = 0; i < count; ++i) {
      TileParts& p = MakeTile("T" + std::to_string(i), {.open = i == 0}, (i % 2 == 0 ? north : south)->transform());
      if (!withMarks) continue;
      marks.push_back(p.root->AddComponent<MarkProvider>());
      marks.back()->defaultState->mark = 100 + i;
      p.tile->tileSubStates.emplace_back(marks.back());
    }
  }

  dreeve::GameObject* mapObject = nullptr;
  TileMap* map = nullptr;
  std::vector<MarkProvider*> marks;
};

TEST_F(TileMapTest, TheBakeListsActiveTilesUnderItsRootAndNumbersThemBySiblingIndex) {
  MakeMap(4);
  tiles[3]->root->SetActive(false);
  map->Bake();
  ASSERT_EQ(map->tiles.size(), 3u);
  EXPECT_EQ(map->Id(), "TileMap_Test");
  // North holds T0 and T2, South T1: the numbering restarts under each parent.
  EXPECT_EQ(map->tiles[0]->Id(), "Tile_0");
  EXPECT_EQ(map->tiles[1]->Id(), "Tile_1");
  EXPECT_EQ(map->tiles[2]->Id(), "Tile_0");

  // A set root narrows the bake; a destroyed one falls back to the map's own transform.
  dreeve::GameObject* south = mapObject->transform()->Find("South")->gameObject();
  map->tilesRoot = south->transform();
  map->Bake();
  EXPECT_EQ(map->tiles.size(), 1u);
  dreeve::DestroyImmediate(south);
  EXPECT_EQ(map->TilesRoot(), mapObject->transform());
}

TEST_F(TileMapTest, AnEmptyRecordReturnsEveryTileToItsDefaultsOneFrameLater) {
  MakeMap(3);
  map->Bake();
  Step(kFrame);
  Pay(*tiles[1]);
  Step(kFrame);
  Step(kFrame);
  ASSERT_TRUE(tiles[1]->state->IsOpen());

  auto record = std::make_shared<TileMapState>("TileMap_Test", "Scene");
  dreeve::Task<> applying = map->SetStateAsync(record);
  EXPECT_FALSE(applying.IsCompleted());
  // Each tile got a new empty container in the record (two share the id "Tile_0").
  EXPECT_EQ(record->Tiles().size(), 2u);
  // The live state became the authored default again; its object recorded the opening, as the
  // default object itself is the state that was made live at wake.
  EXPECT_EQ(&tiles[1]->state->State(), tiles[1]->state->defaultState.get());
  EXPECT_TRUE(tiles[1]->state->IsOpen());
  EXPECT_EQ(marks[2]->applied.back(), 102);
  Step(kFrame);
  EXPECT_TRUE(applying.IsCompleted());

  // Another kind of record touches nothing and completes at once.
  const std::size_t before = marks[0]->applied.size();
  dreeve::Task<> other = map->SetStateAsync(nullptr);
  EXPECT_TRUE(other.IsCompleted());
  EXPECT_EQ(marks[0]->applied.size(), before);
}

TEST_F(TileMapTest, OneContainerServesEachProviderItsOwnClassAndTheFirstObjectOfATypeWins) {
  MakeMap(1);
  map->Bake();
  auto tileState = std::make_shared<SaveLoad::HalvernTileState>();
  tileState->isOpen = true;
  auto mark = std::make_shared<MarkState>();
  mark->mark = 7;
  auto second = std::make_shared<MarkState>();
  second->mark = 8;
  auto container = std::make_shared<TileStateContainer>("Tile_0");
  container->AddState(mark);
  container->AddState(tileState);
  container->AddState(second);
  ASSERT_EQ(container->SubStates().size(), 2u);
  auto record = std::make_shared<TileMapState>("TileMap_Test", "Scene");
  record->AddTileState(std::make_shared<TileStateContainer>("Tile_0"));
  record->AddTileState(container);  // the later container of an id replaces the earlier
  ASSERT_EQ(record->Tiles().size(), 1u);
  map->SetStateAsync(record).Forget();
  EXPECT_EQ(marks[0]->applied.back(), 7);
  EXPECT_EQ(&tiles[0]->state->State(), tileState.get()) << "the live state is the record's own object";

  // An empty container hands back the given default itself.
  TileStateContainer empty("x");
  EXPECT_EQ(empty.GetState<MarkState>(mark), mark);
}

TEST_F(TileMapTest, AMapStateGoesThroughTheSaveCodecAndBack) {
  MakeMap(3, false);
  map->Bake();
  Step(kFrame);
  Pay(*tiles[2]);
  Step(kFrame);
  Step(kFrame);
  tiles[1]->storage->AddWithDelay({"Wood", 1}, 0.f);  // tile 1's price is one wood: this opens it too
  Step(kFrame);

  SaveLoad::StateContainer saved;
  saved.AddStateObject(map->GetState());
  const std::string text = SaveLoad::SaveCodec().Write(saved);
  EXPECT_THAT(text, ::testing::HasSubstr("\"$type\": \"TolvarGames.TileMapSystem.TileMapState, "));
  EXPECT_THAT(text, ::testing::HasSubstr("HalvernTileState"));

  auto read = SaveLoad::SaveCodec().Read(text);
  ASSERT_TRUE(read && read->StateObjects && read->StateObjects->size() == 1u);
  auto record = std::dynamic_pointer_cast<TileMapState>(read->StateObjects->front());
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->Id(), "TileMap_Test");
  auto tile = record->GetTileStateContainer("Tile_1")->GetState<SaveLoad::HalvernTileState>(nullptr);
  ASSERT_NE(tile, nullptr);
  EXPECT_TRUE(tile->IsOpen());
  EXPECT_EQ(tile->Materials().AmountOf("Wood"), 1);
}

TEST_F(TileMapTest, TheDebuggerLogsAndAppliesStatesInTheSaveFormat) {
  MakeMap(2, false);
  map->Bake();
  tiles[1]->tile->tileId->id = "Tile_1";  // the bake gave both "Tile_0" (two parents)
  auto* debugger = mapObject->AddComponent<TolvarGames::TileMapSystem::TileMapStateDebugger>();
  Step(kFrame);
  dreeve::LogCapture log;
  debugger->ApplyState();
  EXPECT_TRUE(log.Contains("Please add stateFile"));

  debugger->LogState();
  EXPECT_TRUE(log.Contains("\"Tile_1\""));
  const std::string closedText = debugger->StateText();
  Pay(*tiles[1]);
  Step(kFrame);
  Step(kFrame);
  ASSERT_TRUE(tiles[1]->state->IsOpen());
  // Applying the closed state makes its record's objects live: tile 1 is closed again.
  debugger->stateFile = closedText;
  debugger->ApplyState();
  EXPECT_FALSE(tiles[1]->state->IsOpen());
  EXPECT_TRUE(tiles[0]->state->IsOpen());

  debugger->stateFile = "{not json";
  debugger->ApplyState();
  EXPECT_EQ(log.Count(dreeve::LogLevel::Error), 1) << "the codec's error ends the command";
}

}  // namespace
}  // namespace Tiles::test
