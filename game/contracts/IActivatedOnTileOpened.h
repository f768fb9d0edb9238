#pragma once

#include "game/contracts/IBelongsToTile.h"

namespace Tiles {

/// An object of a tile that is hidden while its tile is closed and shown when it opens.
class IActivatedOnTileOpened : public virtual IBelongsToTile {
 public:
  /// Shows (`opened`) or hides the object; when `animated`, it grows in over `animationDuration`
  /// seconds. Called by the tile on the main thread, also with `animated` false when a state is
  /// applied at once.
  virtual void HandleOnTileOpened(bool opened, bool animated, float animationDuration) = 0;
};

}  // namespace Tiles
