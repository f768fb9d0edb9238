#pragma once

namespace dreeve {
class Registries;
}

namespace Tiles {

/// Registers the tile map library and the game's tile layer (content types and injection methods),
/// after the buildings they build on.
void RegisterTiles(dreeve::Registries& registries);

}  // namespace Tiles
