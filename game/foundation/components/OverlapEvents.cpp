/*
 * Turns one sphere query per frame into enter, stay and exit events by comparing two fixed arrays,
 * this frame's hits and last frame's. Update first swaps the arrays and queries, then derives both
 * differences, so the stay event comes before enter, exit and the closing update event. Awake
 * fixes the layer mask the query uses.
 */
#include "game/foundation/components/OverlapEvents.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "game/foundation/components/IOverlapExit.h"

namespace Foundation {

void OverlapEvents::Awake() {
  interactionLayer = interactionLayerMask.value;
  // Neither list can outgrow the 20 entries of the array it is filled from, so later pushes never
  // reallocate.
  cachedInteractionEnterColliders.reserve(MAX_INTERACTION_COLLIDERS);
  cachedInteractionExitColliders.reserve(MAX_INTERACTION_COLLIDERS);
}

bool OverlapEvents::Contains(const Buffer& buffer, const dreeve::Ref<dreeve::Collider>& collider) {
  for (const auto& entry : buffer)
    if (entry && entry == collider) return true;
  return false;
}

void OverlapEvents::Update() {
  // Stay. The old previous array is cleared whole before it takes this frame's hits: the query
  // writes only from the start, and stale entries past the first gap would read as hits.
  cachedPreviousInteractionStayColliders.fill(nullptr);
  std::swap(cachedInteractionStayColliders, cachedPreviousInteractionStayColliders);
  const int count = dreeve::Physics::OverlapSphereNonAlloc(transform()->Position(), interactionRange,
                                                           cachedInteractionStayColliders, interactionLayer);
  if (count != 0) onOverlapStay.Invoke(cachedInteractionStayColliders, count);

  // Enter.
  cachedInteractionEnterColliders.clear();
  // With A and B last frame and B and C now, C is collected here and A in the exit pass.
  for (const auto& collider : cachedInteractionStayColliders)
    if (collider && !Contains(cachedPreviousInteractionStayColliders, collider))
      cachedInteractionEnterColliders.push_back(collider);
  if (!cachedInteractionEnterColliders.empty()) onOverlapEnter.Invoke(cachedInteractionEnterColliders);

  // Exit.
  cachedInteractionExitColliders.clear();
  for (const auto& collider : cachedPreviousInteractionStayColliders) {
    if (!collider || Contains(cachedInteractionStayColliders, collider)) continue;
    cachedInteractionExitColliders.push_back(collider);
    // OnExit runs inside the loop, before the exit listeners hear of any collider.
    if (dreeve::Collider* live = collider.Get())
      if (auto* exit = live->gameObject()->GetComponent<IOverlapExit>()) exit->OnExit();
  }
  if (!cachedInteractionExitColliders.empty()) onOverlapExit.Invoke(cachedInteractionExitColliders);

  onUpdated.Invoke();
}

}  // namespace Foundation
