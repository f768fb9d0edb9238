#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace Combat {

/// A yaw-only rig that turns towards `Target` each frame (by a normalised interpolation of
/// frame time × `rotationSpeed`, clamped to 1) and, without one, back to its parent's rotation
/// when `ResetRotation` is on. A target standing at the rig itself counts as none.
class LookAtTargetComponent : public dreeve::Component {
 public:
  /// Share of the way turned per second (content field "rotationSpeed").
  float rotationSpeed = 0;
  /// The transform to face; empty means no target. Written by the target selector.
  dreeve::Ref<dreeve::Transform> Target;
  /// Without a target, turn back to the parent's rotation.
  bool ResetRotation = true;

  /// The transform that aims: the component's own. For the current call only.
  virtual dreeve::Transform* Aim() { return transform(); }
  void SetTarget(dreeve::Transform* target) { Target = target; }
  /// One frame's turn; run by `Update`.
  virtual void OnUpdate();

 protected:
  void Update() override { OnUpdate(); }
};

}  // namespace Combat
