/*
 * Sets the final active state at once and leaves only the scale to a tween, so a closing object
 * disappears immediately instead of shrinking.
 */
#include "game/contracts/ActivatedOnTileOpenedExtention.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"

namespace Tiles {

void ActivatedOnTileOpenedExtention::ScaleHandleOnTileOpened(IActivatedOnTileOpened* /*activatedOnTileOpened*/,
                                                             bool opened, bool animated, dreeve::GameObject* target,
                                                             float animationDuration) {
  if (target == nullptr) return;
  target->SetActive(opened);
  // A call without animation leaves the current scale as it is, even one below 1.
  if (!animated) return;
  dreeve::Transform* transform = target->transform();
  transform->SetLocalScale(dreeve::Vector3(0.f));
  dreeve::DOScale(transform, 1.f, animationDuration);
}

}  // namespace Tiles
