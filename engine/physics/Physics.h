#pragma once

#include <limits>
#include <span>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

namespace dreeve {

class Collider;

/// Queries on the current engine's physics world. They see colliders as of the last physics step
/// (or of the moment they joined the world); call `SyncTransforms` to see transforms moved since.
/// Queries never allocate per call.
class Physics {
 public:
  static constexpr int kAllLayers = -1;
  /// Every layer but "Ignore Raycast" (layer 2).
  static constexpr int kDefaultRaycastLayers = ~(1 << 2);

  /// Writes the colliders overlapping the sphere into `results` from index 0, at most
  /// `results.size()` of them, and returns how many it wrote; entries after those are left as they
  /// were. Only colliders on a layer of `layerMask`.
  static int OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Ref<Collider>> results,
                                   int layerMask = kAllLayers,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// The same for a box of `halfExtents` turned by `orientation`.
  static int OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents, std::span<Ref<Collider>> results,
                                const Quaternion& orientation = Quaternion(1, 0, 0, 0), int layerMask = kAllLayers,
                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// The nearest collider along the ray within `maxDistance`; false (and `hit` untouched) when none.
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = std::numeric_limits<float>::infinity(), int layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// Brings every collider and kinematic body to its transform's pose now.
  static void SyncTransforms();

  static Vector3 gravity();
  static void SetGravity(const Vector3& g);
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
};

}  // namespace dreeve
