#pragma once

namespace dreeve {
class Registries;
}

namespace Contracts {

/// Registers the shared content types: the asset "WeaponData" (with the enum
/// "WeaponInstanceHand"), the components "LookAtTargetComponent" and "MaterialInfoUI" and the
/// selector base "LookAtTargetSelector", after the foundation and game data they build on.
void RegisterContracts(dreeve::Registries& registries);

}  // namespace Contracts
