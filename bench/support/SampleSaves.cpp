/*
 * Builds a level save of any size in memory, with every value derived from the loop index, so
 * equal arguments give equal contents from run to run.
 */
#include "bench/support/SampleSaves.h"

#include <memory>
#include <utility>
#include <vector>

#include "game/save_load/records/ChestSpawnerData.h"
#include "game/save_load/records/HalvernTileState.h"
#include "game/save_load/records/TileMapState.h"

namespace dreeve::bench {

SaveLoad::StateContainer LevelSaveContainer(int tiles, int chests) {
  using namespace SaveLoad;
  using TolvarGames::TileMapSystem::TileMapState;
  using TolvarGames::TileMapSystem::TileStateContainer;
  const std::string scene = "TestScene_Creative";
  StateContainer container;
  std::vector<ChestData> list;
  list.reserve(static_cast<std::size_t>(chests));
  for (int i = 0; i < chests; ++i) {
    ChestData c;
    c.PrefabKey = "Prefab_Chest";
    // Every third chest, from chest 0 on, keeps the default id; the others share seven names, so
    // chest 8 gets "Drop_1".
    if (i % 3 != 0) c.DropCollectionId = "Drop_" + std::to_string(i % 7);
    c.Position = {i * 0.25f, 0.5f, -i * 1.75f};
    c.Rotation = {0, static_cast<float>(i % 360), 0};
    // The large base keeps the number at nine digits, so ids have equal length: chest 5 gets
    // 100000005.
    c.Id = "Chest_" + std::to_string(100000000 + i) + "-d9cb-469f-a165-70867728950e";
    list.push_back(std::move(c));
  }
  container.AddStateObject(std::make_shared<ChestSpawnerData>(scene, std::move(list)));
  auto map = std::make_shared<TileMapState>("TileMap_" + scene, scene);
  for (int i = 0; i < tiles; ++i) {
    auto tile = std::make_shared<TileStateContainer>("Tile_" + std::to_string(i));
    auto state = std::make_shared<HalvernTileState>();
    // Tile 4 is open and owes nothing; tile 5 owes 5 wood; tile 6 owes 6 wood and 1 stone.
    state->isOpen = i % 4 == 0;
    if (!state->isOpen) {
      state->materials->Add({"Wood", i % 17});
      if (i % 2 == 0) state->materials->Add({"Stone", i % 5});
    }
    tile->AddState(state);
    map->AddTileState(tile);
  }
  container.AddStateObject(map);
  return container;
}

}  // namespace dreeve::bench
