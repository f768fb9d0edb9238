#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/contracts/ICharacterState.h"
#include "game/contracts/IEnemyCharacterBrain.h"
#include "game/contracts/LookAtTargetComponent.h"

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

  /// Dot product of the aim's forward axis with the direction to the target from which the
  /// target counts as in the aim cone.
  static constexpr float AIM_CONE_DOT = 0.93f;

  /// True when the selected target lives and lies in the aim cone: the unit direction from the
  /// aim's position (the selector's own without a rig) to the target's position has a dot product
  /// of at least `AIM_CONE_DOT` with the aim's forward axis. False without a target, with a dead
  /// one, or with one standing at the aim itself.
  bool TargetInAngle() {
    IEnemyCharacterBrain* enemy = target_.Get();
    Player::ICharacterState* enemyState = enemy != nullptr ? enemy->State() : nullptr;
    if (enemyState == nullptr || enemyState->IsDead() || enemyState->Transform() == nullptr) return false;
    dreeve::Transform* aim = AimTransform();
    const dreeve::Vector3 from = aim != nullptr ? aim->Position() : transform()->Position();
    const dreeve::Vector3 offset = enemyState->Transform()->Position() - from;
    const float distance = glm::length(offset);
    if (distance <= 0.00001f) return false;
    return glm::dot(offset / distance, LookAtTargetForward()) >= AIM_CONE_DOT;
  }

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
