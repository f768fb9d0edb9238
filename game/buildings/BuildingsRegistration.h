#pragma once

namespace dreeve {
class Registries;
}

namespace Buildings {

/// Registers the buildings' content types (zones, storages and prices, the put interaction, the
/// foundation and its stages, the price labels, the production container's views, the command
/// assets) and the injection methods and fields of the components and commands, after the mining
/// they build on.
void RegisterBuildings(dreeve::Registries& registries);

}  // namespace Buildings
