#pragma once

namespace dreeve {
class Registries;
}

namespace Mining {

/// Registers the mining components the player carries, after the player they build on.
void RegisterMining(dreeve::Registries& registries);

}  // namespace Mining
