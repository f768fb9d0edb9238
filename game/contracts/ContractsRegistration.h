#pragma once

namespace dreeve {
class Registries;
}

namespace Contracts {

/// Registers the shared content types: the asset "WeaponData" (with the enum
/// "WeaponInstanceHand"; a projectile without a speed above 0 is a content error), the components
/// "LookAtTargetComponent" and "MaterialInfoUI" and the selector base "LookAtTargetSelector", after
/// the foundation, game data and physics they build on.
void RegisterContracts(dreeve::Registries& registries);

}  // namespace Contracts
