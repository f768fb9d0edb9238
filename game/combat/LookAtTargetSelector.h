#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/combat/IEnemyCharacterBrain.h"
#include "game/combat/LookAtTargetComponent.h"

namespace Combat {

/// Picks the enemy its owner aims at and turns a look-at rig towards it. This holds the members
/// the player's movement and animator read; choosing the target comes with the targeting code.
class LookAtTargetSelector : public dreeve::Component {
 public:
  /// The rig that turns towards the target (content field "lookAtTargetComponent").
  dreeve::Ref<LookAtTargetComponent> lookAtTargetComponent;

  /// The selector's owner; null when it has none. For the current call only.
  virtual Player::IWeaponedCharacterBrain* Brain() = 0;

  /// The selected enemy; reads empty once it is destroyed.
  dreeve::Ref<IEnemyCharacterBrain> Target() const { return target_; }
  void SetTarget(dreeve::Ref<IEnemyCharacterBrain> target) { target_ = target; }
  bool HasTarget() const { return static_cast<bool>(target_); }

  /// The forward and right axes of the look-at rig's aim (world +Z and +X without a rig).
  dreeve::Vector3 LookAtTargetForward() {
    dreeve::Transform* aim = AimTransform();
    return aim != nullptr ? aim->Forward() : dreeve::Vector3(0, 0, 1);
  }
  dreeve::Vector3 LookAtTargetRight() {
    dreeve::Transform* aim = AimTransform();
    return aim != nullptr ? aim->Right() : dreeve::Vector3(1, 0, 0);
  }

 private:
  dreeve::Transform* AimTransform() {
    LookAtTargetComponent* rig = lookAtTargetComponent.Get();
    return rig != nullptr ? rig->Aim() : nullptr;
  }
  dreeve::Ref<IEnemyCharacterBrain> target_;
};

}  // namespace Combat
