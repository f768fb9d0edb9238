#pragma once

#include "game/contracts/IBelongsToTile.h"

namespace Tiles {

/// An object of a tile that shows a look of its own while its tile is closed or locked (a dig
/// site's cross marker in place of its view).
class ITileClosedVisuals : public virtual IBelongsToTile {
 public:
  /// Called by the tile on every change of its state, `closed` true while it is closed or locked.
  /// Main thread.
  virtual void OnTileClosed(bool closed) = 0;
};

}  // namespace Tiles
