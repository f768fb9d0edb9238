#pragma once

#include "engine/core/Math.h"

namespace Mining {

/// What a mining tool can hit.
class IDamagable {
 public:
  virtual ~IDamagable() = default;
  /// One hit of `damageValue` (0 for a tool too weak for the object) from a damager standing at
  /// `damagerPosition`. Main thread, inside the physics step's trigger callbacks.
  virtual void ApplyDamage(int damageValue, dreeve::Vector3 damagerPosition) = 0;
};

}  // namespace Mining
