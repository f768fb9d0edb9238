#pragma once

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/contracts/LookAtTargetComponent.h"

namespace dreeve {
class TypeRegistry;
}

namespace Combat {

/// A turret's rig: turns like the base and, after all updates of a frame, pitches its `Tower`
/// towards the target point raised by `correctionHeight` (its forward pointing away from it),
/// within ±35 degrees, with no yaw or roll of its own. A target at the tower's raised point
/// leaves the tower as it is.
class TurretLookAtTargetComponent final : public LookAtTargetComponent {
 public:
  static constexpr float MAX_TOWER_PITCH = 35;

  /// The transform that pitches; may be empty.
  dreeve::Ref<dreeve::Transform> Tower;
  /// The transform that aims (returned by `Aim`; the component's own when empty).
  dreeve::Ref<dreeve::Transform> AimTransform;
  float correctionHeight = 1.5f;

  dreeve::Transform* Aim() override { return AimTransform ? AimTransform.Get() : transform(); }
  /// The tower's pitch for one frame; run by `LateUpdate`.
  void UpdateTower();

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);

 protected:
  void LateUpdate() override { UpdateTower(); }
};

}  // namespace Combat
