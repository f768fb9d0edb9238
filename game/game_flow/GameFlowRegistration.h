#pragma once

namespace dreeve {
class Registries;
}

namespace GameFlow {

/// Registers every content type and injection method of the game: the game flow's own (the
/// bootstrapper, the two scopes, the cut-scene helpers, the restart command's fields) after those
/// of every library below it. The game and the benchmarks call this once, before any content
/// loads.
void RegisterGameFlow(dreeve::Registries& registries);

}  // namespace GameFlow
