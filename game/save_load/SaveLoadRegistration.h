#pragma once

namespace dreeve {
class Registries;
}

namespace SaveLoad {

/// Registers the save system's scene component "AutoSaveService" (its authored `Init`) and its
/// injection method, after the game data it builds on.
void RegisterSaveLoad(dreeve::Registries& registries);

}  // namespace SaveLoad
