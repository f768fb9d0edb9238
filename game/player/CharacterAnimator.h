#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/contracts/ICharacterAnimator.h"
#include "game/player/CharacterMovement.h"

namespace Player {

/// Drives a character's animation controller parameters: "ClampMoveSpeed" (damped) and the
/// weight of layer 1 from the movement each frame, "IsAttacking", "MiningId", "Die", "Dead" and
/// "Hit". Without an animator every write does nothing and every read is false.
class CharacterAnimator : public dreeve::Component, public ICharacterAnimator {
 public:
  /// The character's movement (content field "movement").
  dreeve::Ref<CharacterMovement> movement;
  /// The animation controller player (content field "animator").
  dreeve::Ref<dreeve::Animator> animator;
  /// Damping time of "ClampMoveSpeed", seconds.
  float animationDampTime = 0.1f;

  bool AttackInProgress() override;
  bool InteractionInProgress() override;
  void PlayMining(int animationId) override;
  void SetAttack(bool active) override;
  void PlayDied(bool active) override;
  void PlayHit() override;
  /// Writes the movement's speed share to "ClampMoveSpeed" and layer 1. Runs each frame.
  virtual void UpdateMovement();
  /// Ends the mining swing ("MiningId" 0); called by the swing clip's end event.
  void StopMining();
  void SetMoveSpeed(float clampMoveSpeed);

 protected:
  void Update() override { UpdateMovement(); }

  static const int ClampMoveSpeedId;
  static const int IsAttackingId;
  static const int MiningId;
  static const int DeadId;
  static const int HitId;
  static const int DieId;
};

}  // namespace Player
