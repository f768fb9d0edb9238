/*
 * Finds colliders in a cone in two steps: a sphere query fills a fixed buffer, then an angle test
 * copies the hits inside the cone to the result list. `Awake` must run before `Cast`, since it
 * sizes that buffer.
 */
#include "game/foundation/components/ConeCasterComponent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

namespace Foundation {

void ConeCasterComponent::Awake() {
  cachedColliders.assign(static_cast<std::size_t>(std::max(maxCachedCollidersAmount, 0)), nullptr);
  // A result never exceeds the query buffer, so this reserve keeps `Cast` from allocating.
  collidersBuffer.reserve(cachedColliders.size());
}

float ConeCasterComponent::AngleBetween(const dreeve::Vector3& direction, const dreeve::Vector3& forward) {
  // Single precision with a double arc cosine, so that the cone edge falls where it was tuned.
  const float m = static_cast<float>(
      std::sqrt(static_cast<double>(dreeve::Math::SqrMagnitude(direction) * dreeve::Math::SqrMagnitude(forward))));
  if (m < 1e-15f) return 0;
  // Rounding can push the quotient just past 1, where the arc cosine is NaN; the comparison in
  // `Cast` would then drop a collider dead ahead. Perpendicular vectors give cosine 0, so 90
  // degrees.
  const float cosine = std::clamp(dreeve::Math::Dot(direction, forward) / m, -1.f, 1.f);
  return static_cast<float>(std::acos(static_cast<double>(cosine))) * 57.29578f;
}

const std::vector<dreeve::Ref<dreeve::Collider>>& ConeCasterComponent::Cast() {
  collidersBuffer.clear();
  const dreeve::Vector3 origin = transform()->Position();
  const dreeve::Vector3 forward = transform()->Forward();
  const int count = dreeve::Physics::OverlapSphereNonAlloc(origin, interactRange, cachedColliders, layerMask.value);
  for (int i = 0; i < count; ++i) {
    dreeve::Collider* collider = cachedColliders[static_cast<std::size_t>(i)].Get();
    if (collider == nullptr) continue;
    if (AngleBetween(collider->transform()->Position() - origin, forward) <= interactionAngle)
      collidersBuffer.push_back(cachedColliders[static_cast<std::size_t>(i)]);
  }
  return collidersBuffer;
}

}  // namespace Foundation
