/*
 * Runs start, save and load over all tiles of a map, and holds the tool commands that rebuild its
 * lists. The play-time methods walk the baked tile list and skip tiles that are gone. Saving
 * collects one container per tile under the map's id, and loading finds each container again by
 * tile id.
 */
#include "game/tiles/TileMap.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tasks/Scheduler.h"
#include "game/tiles/FogView.h"

namespace TolvarGames::TileMapSystem {

namespace {
const std::string kNoId;
}  // namespace

const std::string& TileMap::Id() const {
  const TileMapId* id = tileMapId.Get();
  return id != nullptr ? id->Id() : kNoId;
}

// Falls back to the map's own transform, so the tiles may sit directly under the map.
dreeve::Transform* TileMap::TilesRoot() const {
  dreeve::Transform* root = tilesRoot.Get();
  return root != nullptr ? root : transform();
}

dreeve::Task<> TileMap::InitState() {
  co_await dreeve::BindTo(this);
  for (const auto& tile : tiles)
    if (Tile* t = tile.Get()) t->InitState();
  co_await WaitForNavmeshReBaked();
}

std::shared_ptr<SaveLoad::IStateObjectData> TileMap::GetState() {
  const dreeve::Scene* scene = gameObject()->scene();
  auto record = std::make_shared<TileMapState>(Id(), scene != nullptr ? scene->Name() : std::string());
  for (const auto& tile : tiles)
    if (Tile* t = tile.Get()) record->AddTileState(t->GetState());
  return record;
}

dreeve::Task<> TileMap::SetStateAsync(std::shared_ptr<SaveLoad::IStateObjectData> record) {
  auto map = std::dynamic_pointer_cast<TileMapState>(record);
  // A null record or one of another type ends the load with no tile changed.
  if (map == nullptr) co_return;
  co_await dreeve::BindTo(this);
  for (const auto& tile : tiles)
    if (Tile* t = tile.Get()) t->ApplyState(*map->GetTileStateContainer(t->Id()));
  co_await WaitForNavmeshReBaked();
}

dreeve::Task<> TileMap::WaitForNavmeshReBaked() {
  // Waits exactly one frame and asks nothing about the navmesh itself.
  co_await dreeve::NextFrame();
}

void TileMap::Bake() {
  tileMapId = GetComponent<TileMapId>();
  tiles.clear();
  for (Tile* t : TilesRoot()->gameObject()->GetComponentsInChildren<Tile>(false)) tiles.emplace_back(t);
  // Only the ids are renewed; a tile's own id reference and provider list come from Tile::Bake.
  for (const auto& tile : tiles)
    if (TileId* id = tile->GetComponent<TileId>()) id->ReGenerateId();
}

void TileMap::RebakeFogs() {
  // Gathered in full before the first call, because every cell is handed the whole list. Takes one
  // cell per tile from the baked list, so Bake has to run first.
  std::vector<FogView*> fogs;
  for (const auto& tile : tiles)
    if (Tile* t = tile.Get())
      if (FogView* fog = t->gameObject()->GetComponentInChildren<FogView>(false)) fogs.push_back(fog);
  for (FogView* fog : fogs) fog->FindNeighbours(fogs, 0.f);
}

void TileMap::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<TileMap>("TileMap")
      .Field("tileMapId", &TileMap::tileMapId)
      .Field("tilesRoot", &TileMap::tilesRoot)
      .Field("tiles", &TileMap::tiles)
      .Method("Bake", &TileMap::Bake)
      .Method("RebakeFogs", &TileMap::RebakeFogs);
}

}  // namespace TolvarGames::TileMapSystem
