#pragma once

namespace Tiles {

/// Marks a component that a tile captures as one of its own objects (resource objects, building
/// foundations, chests, dig sites). No members: the tile reaches its objects through the
/// contracts that extend this one.
class IBelongsToTile {
 public:
  virtual ~IBelongsToTile() = default;
};

}  // namespace Tiles
