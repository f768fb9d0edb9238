#pragma once

namespace dreeve {
class Registries;
}

namespace Player {

/// Registers the player's and the character core's components and the brain's injection method,
/// after the shared contracts, the save system and the navigation they build on.
void RegisterPlayer(dreeve::Registries& registries);

}  // namespace Player
