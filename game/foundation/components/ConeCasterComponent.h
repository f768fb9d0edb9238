#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"

namespace dreeve {
class TypeRegistry;
}

namespace Foundation {

/// Answers, on request, which colliders within a radius lie inside a cone around its object's
/// forward direction. Allocates nothing per call.
class ConeCasterComponent : public dreeve::Component {
 public:
  /// Size of the query buffer (1 to 30), read when the object is created.
  int maxCachedCollidersAmount = 10;
  /// Layers queried.
  dreeve::LayerMask layerMask = dreeve::LayerMask::kEverything;
  /// Query radius.
  float interactRange = 1.5f;
  /// Half-angle of the cone in degrees.
  float interactionAngle = 45;

  float InteractRange() const { return interactRange; }
  float InteractAngle() const { return interactionAngle; }

  /// The colliders within `interactRange` whose direction from the object (to the collider's
  /// transform position, in 3-D) is at most `interactionAngle` degrees off the forward direction,
  /// in query order; one at the object's own position is always inside. Returns the component's
  /// one result list: every call replaces the previous result; valid until the next call.
  const std::vector<dreeve::Ref<dreeve::Collider>>& Cast();

  /// The angle test of `Cast`, in degrees (0 when either vector is zero).
  static float AngleBetween(const dreeve::Vector3& direction, const dreeve::Vector3& forward);

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);

 protected:
  void Awake() override;

 private:
  std::vector<dreeve::Ref<dreeve::Collider>> collidersBuffer;
  std::vector<dreeve::Ref<dreeve::Collider>> cachedColliders;
};

}  // namespace Foundation
