#pragma once

namespace TolvarGames::TileMapSystem::Interfaces {

/// Marks a tile map. The map enumerates its baked tiles (`TileMap::begin`, `end`); nothing reads the
/// marker itself.
class ITileMap {
 public:
  virtual ~ITileMap() = default;
};

}  // namespace TolvarGames::TileMapSystem::Interfaces
