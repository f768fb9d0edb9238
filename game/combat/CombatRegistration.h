#pragma once

namespace dreeve {
class Registries;
}

namespace Combat {

/// Registers the combat content types (the weapon view, the three projectile kinds with their
/// relays and pusher, blasts, ragdolls, turrets, the enemy's components, states and decisions)
/// and the injection of the combat components (their `Construct` and the record field
/// "combatRecord"), after the player and the state-machine library they build on.
void RegisterCombat(dreeve::Registries& registries);

}  // namespace Combat
