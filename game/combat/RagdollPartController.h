#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"

namespace dreeve {
class TypeRegistry;
}

namespace Combat {

/// One bone of a ragdoll: its rigid body is kinematic while the ragdoll is off and physical while
/// it is on; a hit remembers an impulse that is applied once when the ragdoll comes on.
class RagdollPartController final : public dreeve::Component {
 public:
  /// The bone's body; when empty, the `Rigidbody` on the bone's object, looked up on first use.
  dreeve::Ref<dreeve::Rigidbody> rigidbody;
  dreeve::Vector3 additionalVector{0.f};
  float additionalVectorMultiplier = 0;
  /// An impulse is remembered (never cleared: enabling the ragdoll again kicks again).
  bool AppliedForce = false;
  float directionMultiplier = 0;
  float forcePower = 0;
  /// The remembered impulse.
  dreeve::Vector3 forceVector{0.f};

  /// The bone's body (for the current call), or null.
  dreeve::Rigidbody* Rigidbody();
  void SetForcePowerParams(float power, dreeve::Vector3 additional, float directionWeight, float additionalWeight);
  /// Kinematic exactly when `active` is false; when true with a remembered impulse, the impulse is
  /// applied to the body at once (a change of momentum).
  void SetRagdollEnabled(bool active);
  /// Remembers (direction × `directionMultiplier` + `additionalVector` × `additionalVectorMultiplier`)
  /// × `forcePower`, replacing an earlier one.
  void ChacheForce(dreeve::Vector3 direction);

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);
};

}  // namespace Combat
