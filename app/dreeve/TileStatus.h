#pragma once

#include <iosfwd>
#include <string>

namespace dreeve {
class Engine;
}

namespace dreeve::app {

/// " tiles=26/19/4": how many tiles of the active scene are open, closed and locked now (a locked
/// tile is one not open whose hard lock still holds). Empty when the scene has no tile. Reads the
/// scene only.
std::string DescribeTileStatus(Engine& engine);

/// The summary's tiles line: the tiles the player opened by paying, in order ("dreeve: tiles: 1
/// opened: Tile_4"); nothing when the counts were never made.
void WriteTileSummary(std::ostream& out);

}  // namespace dreeve::app
