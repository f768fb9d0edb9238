#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/combat/IProjectile.h"

namespace Combat {

/// The held weapon: a row of projectile throwers, each loaded with one projectile by the owner.
/// Only the members the player's brain calls are here, with minimal behaviour; its behaviour
/// (timed shots, the reload pause, feedback objects) comes with the mining/combat code.
class WeaponView : public dreeve::Component {
 public:
  /// The muzzles in firing order (content field "projectileThrowers").
  std::vector<dreeve::Ref<dreeve::Transform>> projectileThrowers;
  /// Set by the owner; called at the end of each reload. Replaced, never added to.
  std::function<void()> OnRecharged;

  const std::vector<dreeve::Ref<dreeve::Transform>>& ProjectileThrowers() const { return projectileThrowers; }

  /// Starts one shot at `targetPosition` from the height `yHeight`. Here: does nothing.
  virtual void Shot(dreeve::Vector3 targetPosition, float yHeight);
  /// Starts a reload. Here: calls `OnRecharged` at once when it is set.
  void Recharge();
  /// Replaces the loaded projectiles, one per thrower in thrower order (entries may be empty).
  void SetProjectiles(std::vector<dreeve::Ref<IProjectile>> newProjectiles);
  /// The loaded projectiles as last given; entries read empty once their objects are gone.
  const std::vector<dreeve::Ref<IProjectile>>& Projectiles() const { return projectiles; }

 protected:
  std::vector<dreeve::Ref<IProjectile>> projectiles;
};

}  // namespace Combat
