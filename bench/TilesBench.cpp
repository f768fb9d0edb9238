// The tiles on generated square maps of closed tiles of 4 units (10 x 10, 25 x 25 and 50 x 50),
// each tile as the level has it (state, storage and price, hard lock, visual and influence
// handlers, a fog cell linked to its eight neighbours, a trigger zone, objects, and a carving
// obstacle), on a walkable floor with a margin round the map:
// - one paid opening: the landing of the last unit, the tile's switches, its fog cell and its
//   neighbours' re-pick, and the navigation mesh's update at that frame's end (goal: flat in the
//   map's size);
// - the first frame, in which every tile shows its state and sets its fog cell (linear);
// - a frame with the player walking along the margin (linear; goal: under 2 ms at 50 x 50).
// Each prints its growth over the three sizes (the fitted complexity).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/buildings/MaterialsPriceAuthoring.h"
#include "game/buildings/MaterialsStorage.h"
#include "game/game_data/MaterialObject.h"
#include "game/tiles/FogView.h"
#include "game/tiles/Tile.h"
#include "game/tiles/TileHardLock.h"
#include "game/tiles/TileId.h"
#include "game/tiles/TileInfluenceHandler.h"
#include "game/tiles/TileInteractableObjects.h"
#include "game/tiles/TileStateApi.h"
#include "game/tiles/TileVisualStateHandler.h"

namespace {

using namespace dreeve;
using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.f / 60.f;
constexpr float kTile = 4.f;
constexpr float kMargin = 6.f;

struct GeneratedTile {
  Tiles::TileStateApi* state = nullptr;
  Buildings::MaterialsStorage* storage = nullptr;
};

/// A generated map of `size` x `size` closed tiles on its own engine, its objects made as a scene
/// makes them (one construction batch) and its navigation mesh built.
class GeneratedMap {
 public:
  explicit GeneratedMap(int size) : size(size) {
    Log::SetConsoleEnabled(false);
    engine = std::make_unique<Engine>();
    wood = std::make_unique<TolvarGame::Balance::Halvern::MaterialObjectAsset>();
    wood->SetId("Wood");
    ConstructionBatch batch;
    const float extent = size * kTile + 2 * kMargin;
    GameObject* floor = GameObject::Create("Floor");
    floor->transform()->SetPosition(Vector3(extent * 0.5f - kMargin, -0.5f, extent * 0.5f - kMargin));
    floor->AddComponent<BoxCollider>()->SetSize(Vector3(extent, 1.f, extent));
    floor->AddComponent<NavMeshSurface>();
    GameObject* root = GameObject::Create("Tiles");
    std::vector<TolvarGames::TileMapSystem::FogView*> fogs;
    for (int z = 0; z < size; ++z)
      for (int x = 0; x < size; ++x) fogs.push_back(MakeTile(root, x, z));
    auto at = [&](int x, int z) -> TolvarGames::TileMapSystem::FogView* {
      return x < 0 || z < 0 || x >= size || z >= size ? nullptr : fogs[static_cast<std::size_t>(z * size + x)];
    };
    for (int z = 0; z < size; ++z)
      for (int x = 0; x < size; ++x) {
        auto* f = at(x, z);
        f->TFog = at(x, z + 1);
        f->BFog = at(x, z - 1);
        f->LFog = at(x - 1, z);
        f->RFog = at(x + 1, z);
        f->TLFog = at(x - 1, z + 1);
        f->TRFog = at(x + 1, z + 1);
        f->BLFog = at(x - 1, z - 1);
        f->BRFog = at(x + 1, z - 1);
      }
    player = GameObject::Create("Player");
    player->transform()->SetPosition(Vector3(-kMargin * 0.5f, 0.f, 0.f));
    player->AddComponent<CapsuleCollider>();
    agent = player->AddComponent<NavMeshAgent>();
  }
  ~GeneratedMap() { engine.reset(); }

  void Tick() { engine->Tick(kFrame); }
  /// Builds the mesh with every obstacle carving and runs the first frame.
  void Start() {
    engine->System<NavMeshSystem>().BuildNavMesh();
    Tick();
  }

  int size;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<TolvarGame::Balance::Halvern::MaterialObjectAsset> wood;
  std::vector<GeneratedTile> tiles;
  GameObject* player = nullptr;
  NavMeshAgent* agent = nullptr;

 private:
  TolvarGames::TileMapSystem::FogView* MakeTile(GameObject* root, int x, int z) {
    GameObject* go = GameObject::Create("Tile_" + std::to_string(tiles.size()), root->transform());
    go->transform()->SetPosition(Vector3(x * kTile + kTile * 0.5f, 0.f, z * kTile + kTile * 0.5f));
    auto* id = go->AddComponent<TolvarGames::TileMapSystem::TileId>();
    auto* tile = go->AddComponent<TolvarGames::TileMapSystem::Tile>();
    tile->tileId = id;
    auto* state = go->AddComponent<Tiles::TileStateApi>();
    tile->tileSubStates.emplace_back(state);
    auto* lock = go->AddComponent<Tiles::TileHardLock>();
    GameObject* storageObject = GameObject::Create("Storage", go->transform());
    auto* storage = storageObject->AddComponent<Buildings::MaterialsStorage>();
    auto* price = storageObject->AddComponent<Buildings::MaterialsPriceAuthoring>();
    price->materials.push_back({Ref(wood.get()), 1});
    price->OnAfterDeserialize();
    state->container = storage;
    state->priceAuthoring = price;
    GameObject* zone = GameObject::Create("Zone", storageObject->transform());
    auto* trigger = zone->AddComponent<BoxCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetSize(Vector3(3.f, 2.f, 1.5f));
    GameObject* hint = GameObject::Create("HintZone", go->transform());
    GameObject* obstacleObject = GameObject::Create("Obstacle", go->transform());
    auto* obstacle = obstacleObject->AddComponent<NavMeshObstacle>();
    obstacle->SetSize(Vector3(kTile, 2.f, kTile));
    obstacle->SetCenter(Vector3(0.f, 1.f, 0.f));
    obstacle->SetCarving(true);
    GameObject* fogObject = GameObject::Create("Fog", go->transform());
    auto* fog = fogObject->AddComponent<TolvarGames::TileMapSystem::FogView>();
    GameObject* cell = GameObject::Create("Cell", fogObject->transform());
    fog->viewObject = cell;
    fog->fogRenderer = cell->AddComponent<MeshRenderer>();
    GameObject* objectsObject = GameObject::Create("Objects", go->transform());
    objectsObject->AddComponent<BoxCollider>()->SetEnabled(false);
    auto* objects = objectsObject->AddComponent<Tiles::TileInteractableObjects>();
    auto* visual = go->AddComponent<Tiles::TileVisualStateHandler>();
    visual->tileState = state;
    visual->tileHardLock = lock;
    visual->navObstacleObject = obstacleObject;
    visual->fogView = fog;
    visual->interactableObjects = objects;
    visual->materialStorageObject = storageObject;
    visual->showUiHintZoneObject = hint;
    visual->interactionZoneObject = zone;
    visual->showInteractablesDelayMilliseconds = 400;
    auto* influence = go->AddComponent<Tiles::TileInfluenceHandler>();
    influence->tileState = state;
    influence->tileHardLock = lock;
    tiles.push_back({state, storage});
    return fog;
  }
};

void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(10)->Arg(25)->Arg(50)->Unit(benchmark::kMicrosecond)->UseManualTime();
}

// One opening by payment: what the frame in which its last unit lands (the switches, the fog of
// the cell and its neighbours, the mesh update at its end) costs more than a frame without one.
void BM_TileOpening(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  GeneratedMap map(size);
  map.Start();
  std::size_t next = 0;
  double frames = 0;
  for (auto _ : state) {
    // A tile far from the last one, so that every opening meets closed neighbours.
    const std::size_t index = (next * 7919u) % map.tiles.size();
    ++next;
    if (map.tiles[index].state->IsOpen()) {
      state.SkipWithError("ran out of closed tiles");
      break;
    }
    // A frame without an opening, then the frame in which the unit lands: the opening's cost is
    // the difference (the frame's own work, linear in the map, is the other benchmark's).
    auto start = Clock::now();
    map.Tick();
    const double plain = std::chrono::duration<double>(Clock::now() - start).count();
    map.tiles[index].storage->AddWithDelay({"Wood", 1}, 0.f);
    start = Clock::now();
    map.Tick();
    const double opening = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(opening > plain ? opening - plain : 0.0);
    frames += plain;
  }
  state.counters["plain_frame_us"] = frames * 1e6 / static_cast<double>(state.iterations());
  state.SetComplexityN(size * size);
  state.counters["tiles"] = size * size;
}
BENCHMARK(BM_TileOpening)->Apply(Sizes)->Complexity(benchmark::o1)->Iterations(40);

// The level's first frame: every tile shows its state, every fog cell is set and re-picks its
// neighbours.
void BM_FirstFrameSettingEveryFogCell(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto map = std::make_unique<GeneratedMap>(size);
    map->engine->System<NavMeshSystem>().BuildNavMesh();
    state.ResumeTiming();
    const auto start = Clock::now();
    map->Tick();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    state.PauseTiming();
    map.reset();
    state.ResumeTiming();
  }
  state.SetComplexityN(size * size);
  state.counters["tiles"] = size * size;
}
BENCHMARK(BM_FirstFrameSettingEveryFogCell)->Apply(Sizes)->Complexity(benchmark::oN)->Iterations(5);

// A frame of the map with the player walking along its margin.
void BM_FrameWhilePlayerWalks(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  GeneratedMap map(size);
  map.Start();
  int frame = 0;
  for (auto _ : state) {
    // Up and down the margin beside the map, turning at its ends.
    const float dir = (frame / 120) % 2 == 0 ? 1.f : -1.f;
    map.agent->Move(Vector3(0.f, 0.f, dir * 5.f * kFrame));
    ++frame;
    const auto start = Clock::now();
    map.Tick();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
  state.SetComplexityN(size * size);
  state.counters["tiles"] = size * size;
}
BENCHMARK(BM_FrameWhilePlayerWalks)->Apply(Sizes)->Complexity(benchmark::oN)->Iterations(300);

}  // namespace
