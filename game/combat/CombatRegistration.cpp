#include "game/combat/CombatRegistration.h"

#include "engine/content/Registries.h"
#include "engine/content/TypeRegistry.h"
#include "game/combat/WeaponView.h"
#include "game/player/PlayerRegistration.h"

namespace Combat {

void RegisterCombat(dreeve::Registries& registries) {
  if (!registries.Begin("Combat")) return;
  Player::RegisterPlayer(registries);

  dreeve::TypeRegistry& registry = registries.types;
  registry.RegisterComponent<Combat::WeaponView>("WeaponView")
      .Field("projectileThrowers", &Combat::WeaponView::projectileThrowers);
}

}  // namespace Combat
