#pragma once

namespace Tiles {

/// An object of a tile that shows a look of its own while its tile is closed or locked (a dig site).
class ITileClosedVisuals {
 public:
  virtual ~ITileClosedVisuals() = default;
  /// True while the tile is closed or locked. Called by the tile on the main thread.
  virtual void OnTileClosed(bool closed) = 0;
};

}  // namespace Tiles
