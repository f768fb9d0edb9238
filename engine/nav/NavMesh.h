#pragma once

#include <limits>

#include "engine/core/Math.h"
#include "engine/nav/NavMeshHit.h"

namespace dreeve {

/// Queries on the current engine's navigation mesh (built from the loaded scenes' `NavMeshSurface`s).
class NavMesh {
 public:
  static constexpr int AllAreas = -1;
  static constexpr float kUnlimited = std::numeric_limits<float>::max();

  /// The mesh point nearest to `source` within `maxDistance` (any value at or above `kUnlimited`,
  /// or infinity, searches the whole mesh) on an area of `areaMask`. False, with `hit` cleared, when
  /// there is no mesh or no point that near.
  static bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask = AllAreas);
};

}  // namespace dreeve
