#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "game/contracts/IEnemyCharacterBrain.h"
#include "game/contracts/IWeaponedCharacterBrain.h"
#include "game/contracts/LookAtTargetComponent.h"

namespace Combat {

/// Picks the living enemy nearest to it within its owner's weapon range whenever the owner can
/// attack, points a look-at rig at it and tells the owner whether it lies in the aim cone. The
/// base of the player's and the turret's selectors, which name the owner (`Brain`).
///
/// Each frame: while the owner is dead the rig's target is cleared (the selection stays); while
/// the owner `CanStartAttack`, a new selection is made; otherwise the current one stays. The
/// selection keeps the enemy by handle, so an enemy destroyed meanwhile reads as no target.
class LookAtTargetSelector : public dreeve::Component {
 public:
  /// Dot product of the aim's forward axis with the direction to the target from which the
  /// target counts as in the aim cone.
  static constexpr float AIM_CONE_DOT = 0.93f;

  /// Layers searched for enemies (content field "layerMask").
  dreeve::LayerMask layerMask;
  /// The rig that turns towards the target (content field "lookAtTargetComponent").
  dreeve::Ref<LookAtTargetComponent> lookAtTargetComponent;
  /// Size of the search buffer, the most colliders one search considers; 0 finds nothing.
  int maxCachedCollidersAmount = 0;
  /// Height added to the target's position for the aim-cone test.
  float HeightCorrection = 0;

  /// The selector's owner; null when it has none. For the current call only.
  virtual Player::IWeaponedCharacterBrain* Brain() = 0;

  /// The selected enemy; reads empty once it is destroyed.
  dreeve::Ref<IEnemyCharacterBrain> Target() const { return target_; }
  void SetTarget(dreeve::Ref<IEnemyCharacterBrain> target) { target_ = target; }
  bool HasTarget() const { return static_cast<bool>(target_); }

  /// One search: the nearest enemy whose state lives, among the colliders on `layerMask` within
  /// the owner's weapon range (on equal distances the first found), or none; the rig is pointed
  /// at its state's transform. Allocates nothing once the buffer has its size.
  void SelectNearestTarget();

  /// True when the selected target lives and lies in the aim cone: the unit direction from the
  /// aim's position (the selector's own without a rig) to the target's position raised by
  /// `HeightCorrection` has a dot product of at least `AIM_CONE_DOT` with the aim's forward axis.
  /// False without a target, with a dead one, or with one standing at the aim itself.
  bool TargetInAngle();

  /// The forward and right axes of the look-at rig's own transform (world +Z and +X without a
  /// rig), along which the player strafes.
  dreeve::Vector3 LookAtTargetForward();
  dreeve::Vector3 LookAtTargetRight();

 protected:
  void Update() override;

 private:
  dreeve::Transform* AimTransform();

  dreeve::Ref<IEnemyCharacterBrain> target_;
  std::vector<dreeve::Ref<dreeve::Collider>> cachedColliders_;
};

}  // namespace Combat
