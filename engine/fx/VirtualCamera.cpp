/*
 * Places the camera at its target's position plus a world offset that does not turn with the
 * target, and registers with the effects system while enabled.
 */
#include "engine/fx/VirtualCamera.h"

#include "engine/core/Engine.h"
#include "engine/fx/EffectsSystem.h"

namespace dreeve {

void VirtualCamera::FollowTarget() {
  if (Transform* target = follow_.Get()) transform()->SetPosition(target->Position() + followOffset);
}

void VirtualCamera::OnEnable() {
  Engine::Current().System<EffectsSystem>().Register(this);
}

void VirtualCamera::OnDisable() {
  if (Engine* e = Engine::TryCurrent()) e->System<EffectsSystem>().Unregister(this);
}

}  // namespace dreeve
