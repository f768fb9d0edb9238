#include "game/combat/WeaponView.h"

#include "engine/content/TypeRegistry.h"

namespace Combat {

void WeaponView::Shot(dreeve::Vector3 /*targetPosition*/, float /*yHeight*/) {}

void WeaponView::Recharge() {
  if (OnRecharged) OnRecharged();
}

void WeaponView::SetProjectiles(std::vector<dreeve::Ref<IProjectile>> newProjectiles) {
  projectiles = std::move(newProjectiles);
}

}  // namespace Combat
