#pragma once

#include "engine/core/Math.h"

namespace Combat {

/// The contract of every projectile kind (straight, stake, grenade; game/combat), found as a
/// component on the projectile's object. Main thread only.
class IProjectile {
 public:
  virtual ~IProjectile() = default;

  /// The weapon's damage, speed (units per second) and stun (seconds), before the shot.
  virtual void SetProjectileSettings(int damage, float movementSpeed, float stunningDuration) = 0;
  /// Fires: the projectile leaves its thrower and flies.
  virtual void Shot() = 0;
  /// Aims at `targetPosition`; `yHeight` is the shooter's shot height (no kind uses it).
  virtual void SetTargetPosition(dreeve::Vector3 targetPosition, float yHeight) = 0;
};

}  // namespace Combat
