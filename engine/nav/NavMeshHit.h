#pragma once

#include "engine/core/Math.h"

namespace dreeve {

/// Result of a navigation-mesh point query.
struct NavMeshHit {
  Vector3 position{0.f};  ///< the point on the mesh
  float distance = 0;     ///< from the query point
  int mask = 0;           ///< area bits of the polygon found
  bool hit = false;
};

}  // namespace dreeve
