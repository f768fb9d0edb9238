#pragma once

namespace dreeve {

class Registries;

/// Registers the injection scopes' content base "LifetimeScope" ("autoRun", "parentReference",
/// "autoInjectGameObjects"), which every scope component of the game takes with `Base<>()`.
void RegisterDi(Registries& registries);

}  // namespace dreeve
