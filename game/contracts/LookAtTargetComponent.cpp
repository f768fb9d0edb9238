/*
 * Chooses a goal rotation, either a yaw towards the target or the parent's rotation, and blends
 * the current rotation towards it by a share of frame time.
 */
#include "game/contracts/LookAtTargetComponent.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Time.h"

namespace Combat {

void LookAtTargetComponent::OnUpdate() {
  dreeve::Transform* own = transform();
  const dreeve::Transform* target = Target.Get();
  const dreeve::Vector3 delta = target != nullptr ? target->Position() - own->Position() : dreeve::Vector3(0.f);
  dreeve::Quaternion goal;
  if (dreeve::Math::SqrMagnitude(delta) < 9.9999994e-11f) {
    if (!ResetRotation) return;
    const dreeve::Transform* parent = own->parent();
    goal = parent != nullptr ? parent->Rotation() : dreeve::Math::Identity();
  } else {
    // Yaw is measured from +Z, so an offset of (1, 0, 0) gives 90 degrees. The height difference
    // plays no part.
    const float yaw = std::atan2(delta.x, delta.z) * dreeve::Math::Rad2Deg;
    goal = dreeve::Math::AngleAxis(yaw, dreeve::Math::Up());
  }
  const float share = dreeve::Math::Clamp01(dreeve::Time::deltaTime() * rotationSpeed);
  own->SetRotation(dreeve::Math::Lerp(own->Rotation(), goal, share));
}

}  // namespace Combat
