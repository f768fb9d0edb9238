#pragma once

#include <memory>

#include "game/game_data/MaterialStackCollection.h"
#include "game/save_load/records/TileMapState.h"

namespace SaveLoad {

/// The game's per-tile state: whether the tile is open and what was paid toward opening it.
class HalvernTileState final : public TolvarGames::TileMapSystem::ITileStateObject {
 public:
  bool isOpen = false;
  /// The tile's committed payment; never null.
  std::shared_ptr<GameData::MaterialStackCollection> materials = std::make_shared<GameData::MaterialStackCollection>();

  bool IsOpen() const { return isOpen; }
  GameData::MaterialStackCollection& Materials() const { return *materials; }
  void OpenTile() { isOpen = true; }
};

}  // namespace SaveLoad
