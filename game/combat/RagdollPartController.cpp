/*
 * Switches one bone between kinematic and physical, and turns a remembered hit into an impulse.
 * The weights from SetForcePowerParams are read when the hit is remembered, not when the impulse
 * is applied, so they must be set before ChacheForce.
 */
#include "game/combat/RagdollPartController.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"

namespace Combat {

void RagdollPartController::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<RagdollPartController>("RagdollPartController")
      .Field("rigidbody", &RagdollPartController::rigidbody);
}

dreeve::Rigidbody* RagdollPartController::Rigidbody() {
  if (!rigidbody) rigidbody = GetComponent<dreeve::Rigidbody>();
  return rigidbody.Get();
}

void RagdollPartController::SetForcePowerParams(float power, dreeve::Vector3 additional, float directionWeight,
                                                float additionalWeight) {
  forcePower = power;
  additionalVector = additional;
  directionMultiplier = directionWeight;
  additionalVectorMultiplier = additionalWeight;
}

void RagdollPartController::SetRagdollEnabled(bool active) {
  dreeve::Rigidbody* body = Rigidbody();
  if (body == nullptr) return;
  body->SetIsKinematic(!active);
  // The body is made physical first, because forces do not move a kinematic body.
  if (active && AppliedForce) body->AddForce(forceVector, dreeve::ForceMode::Impulse);
}

void RagdollPartController::ChacheForce(dreeve::Vector3 direction) {
  AppliedForce = true;
  // The length of `direction` counts too. With (0, 0, 1) × 1.5 plus (0, 1, 0) × 2.5, times 90, the
  // impulse is (0, 225, 135).
  forceVector = (direction * directionMultiplier + additionalVector * additionalVectorMultiplier) * forcePower;
}

}  // namespace Combat
