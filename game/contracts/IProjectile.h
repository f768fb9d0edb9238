#pragma once

#include "engine/core/Math.h"

namespace Combat {

/// The contract of every projectile kind, found as a component on the projectile's object. The
/// projectile kinds come with the combat code.
class IProjectile {
 public:
  virtual ~IProjectile() = default;

  virtual void SetProjectileSettings(int damage, float movementSpeed, float stunningDuration) = 0;
  virtual void Shot() = 0;
  virtual void SetTargetPosition(dreeve::Vector3 targetPosition, float yHeight) = 0;
};

}  // namespace Combat
