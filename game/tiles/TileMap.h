#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "game/save_load/IHaveState.h"
#include "game/tiles/ITileMap.h"
#include "game/tiles/Tile.h"
#include "game/tiles/TileId.h"

namespace dreeve {
class Transform;
class TypeRegistry;
}  // namespace dreeve

namespace TolvarGames::TileMapSystem {

/// The map of a level's tiles: the baked list of its tiles and the state-owner contract of the
/// save system. Nothing registers a map with the progress service, so during play every tile starts
/// from its authored default when the level loads and its progress lasts as long as the scene; the
/// state operations serve tools (`TileMapStateDebugger`) and tests.
class TileMap : public dreeve::Component, public Interfaces::ITileMap, public SaveLoad::IHaveState {
 public:
  dreeve::Ref<TileMapId> tileMapId;
  /// Optional root under which the tiles lie.
  dreeve::Ref<dreeve::Transform> tilesRoot;
  /// Set by the bake; enumerating the map walks it in order (entries may read empty).
  std::vector<dreeve::Ref<Tile>> tiles;

  /// The id of `tileMapId`, or empty text without one.
  const std::string& Id() const;
  /// `tilesRoot` while set and alive, otherwise the map's own transform.
  dreeve::Transform* TilesRoot() const;

  auto begin() const { return tiles.begin(); }
  auto end() const { return tiles.end(); }

  /// Every tile's `InitState` in order, then one frame's wait.
  dreeve::Task<> InitState() override;
  /// A new `TileMapState` of the map's id and scene, one container per tile in order (a later tile
  /// with the same id replaces an earlier one's).
  std::shared_ptr<SaveLoad::IStateObjectData> GetState() override;
  /// For a `TileMapState`: every tile takes its container (a missing one is made empty and stored
  /// in the record), then one frame's wait. Any other record: nothing, done at once.
  dreeve::Task<> SetStateAsync(std::shared_ptr<SaveLoad::IStateObjectData> record) override;
  /// Resumes at the update step of the next frame, when the navigation mesh has taken the obstacles
  /// the applied states switched.
  static dreeve::Task<> WaitForNavmeshReBaked();

  /// Tool command: `tileMapId` := own `TileMapId`; `tiles` := the `Tile`s on active objects under
  /// `TilesRoot()` in hierarchy order; each tile's id renumbered.
  void Bake();
  /// Tool command: hands each tile's fog cell the list of all cells (which leaves the authored
  /// links as they are).
  void RebakeFogs();

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);
};

}  // namespace TolvarGames::TileMapSystem
