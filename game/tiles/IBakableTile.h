#pragma once

namespace dreeve {
class GameObject;
}

namespace TolvarGames::TileMapSystem::Interfaces {

/// A tile part that collects its objects when the map is baked (a tool step, never during play).
class IBakableTile {
 public:
  virtual ~IBakableTile() = default;
  /// Releases what the part captured before under `freeObjectsRoot` (a holder under the map,
  /// never null), then captures again.
  virtual void Bake(dreeve::GameObject* freeObjectsRoot) = 0;
};

}  // namespace TolvarGames::TileMapSystem::Interfaces
