/*
 * Each update resolves the link once and copies its world pose while it is alive.
 */
#include "game/foundation/components/TransformLink.h"

namespace Foundation {

void TransformLink::Update() {
  const dreeve::Transform* target = link.Get();
  if (target == nullptr) return;
  transform()->SetPositionAndRotation(target->Position(), target->Rotation());
}

}  // namespace Foundation
