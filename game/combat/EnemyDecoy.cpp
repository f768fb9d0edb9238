/*
 * Keeps one slot per engine for the decoy in force: enabling a decoy takes the slot over,
 * disabling it frees the slot, and `I` reads it.
 */
#include "game/combat/EnemyDecoy.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace Combat {

EnemyDecoy* EnemyDecoy::I() {
  EnemyDecoyRegistry* registry = dreeve::Engine::FindCurrentSystem<EnemyDecoyRegistry>();
  return registry != nullptr ? registry->active.Get() : nullptr;
}

dreeve::Vector3 EnemyDecoy::Position() const {
  return transform()->Position();
}

void EnemyDecoy::OnEnable() {
  EnemyDecoyRegistry& registry = dreeve::Engine::Current().System<EnemyDecoyRegistry>();
  if (EnemyDecoy* other = registry.active.Get(); other != nullptr && other != this) other->SetEnabled(false);
  registry.active = this;
}

void EnemyDecoy::OnDisable() {
  EnemyDecoyRegistry* registry = dreeve::Engine::FindCurrentSystem<EnemyDecoyRegistry>();
  // Only the registered decoy empties the slot, so disabling another one cannot remove the decoy
  // in force.
  if (registry != nullptr && registry->active.Get() == this) registry->active = nullptr;
}

}  // namespace Combat
