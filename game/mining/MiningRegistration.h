#pragma once

namespace dreeve {
class Registries;
}

namespace Mining {

/// Registers the mining content types (the player's mining parts, resource objects and their
/// views, material pieces, the command assets) and the injection methods and fields of the
/// components and commands, after the player they build on.
void RegisterMining(dreeve::Registries& registries);

}  // namespace Mining
