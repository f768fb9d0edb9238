#pragma once

#include "engine/core/Math.h"

namespace dreeve {

class Collider;

/// What a raycast found. `collider` is valid for the current call only.
struct RaycastHit {
  Collider* collider = nullptr;
  Vector3 point{0.f};
  Vector3 normal{0.f};
  float distance = 0;
};

/// Whether a query sees trigger colliders: as the project's `queriesHitTriggers` setting says, never, or always.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

}  // namespace dreeve
