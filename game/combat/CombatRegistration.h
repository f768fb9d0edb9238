#pragma once

namespace dreeve {
class Registries;
}

namespace Combat {

/// Registers the combat components (the held weapon view), after the player they build on.
void RegisterCombat(dreeve::Registries& registries);

}  // namespace Combat
