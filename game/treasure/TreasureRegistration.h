#pragma once

namespace dreeve {
class Registries;
}

namespace Treasure {

/// Registers the treasure's content types (dig sites and their views, chests and their views, the
/// random drop spawner, the chest commands) and injection methods, after the mining's.
void RegisterTreasure(dreeve::Registries& registries);

}  // namespace Treasure
