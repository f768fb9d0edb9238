#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace dreeve {

class TypeRegistry;

/// A virtual camera of a camera rig: it follows a target at a fixed world offset, keeping its own
/// rotation, and the main camera takes the pose of the live one (see `EffectsSystem`). Moves in the
/// effects step of the update phase, before the components' `LateUpdate`.
class VirtualCamera final : public Component {
 public:
  /// World offset from the follow target; (0, 0, -10) by default.
  Vector3 followOffset{0.f, 0.f, -10.f};
  /// The live virtual camera is the enabled one with the highest priority; 10 by default.
  int priority = 10;

  /// The follow target, or null when none is set or it is gone.
  Transform* Follow() const { return follow_.Get(); }
  /// `target` may be null (the camera then stays where it is). Kept as a handle.
  void SetFollow(Transform* target) { follow_ = Ref<Transform>(target); }

  /// Moves to the target plus the offset, when there is a target. Called by the effects system.
  void FollowTarget();

  static void RegisterContentTypes(TypeRegistry& registry);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Ref<Transform> follow_;
};

}  // namespace dreeve
