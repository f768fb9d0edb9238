#pragma once

#include <memory>

#include "game/contracts/IHaveHealth.h"
#include "game/contracts/IHealthBehaviour.h"

namespace dreeve {
class Transform;
}

namespace Player {

class ICharacterMovement;
class ICharacterAnimator;

/// A character's hit points, death, stun and actions as brains and commands see them. Main thread.
/// The returned pointers are for the current call only.
class ICharacterState : public IHaveHealth {
 public:
  /// The character may start a new action: no mining swing runs.
  virtual bool CanStartAction() = 0;
  /// Its movement, or null for a character without one.
  virtual ICharacterMovement* Movement() = 0;
  /// Its animator driver, or null for a character without one.
  virtual ICharacterAnimator* Animator() = 0;
  /// The transform of the character's object (may be null for a bodiless state).
  virtual dreeve::Transform* Transform() = 0;
  virtual bool IsDead() = 0;
  virtual bool IsStunned() = 0;
  /// Attaches the hit-point model, shared with its other holders.
  virtual void Initialize(std::shared_ptr<IHealthBehaviour> healthBehaviour) = 0;
  virtual void StartMining(int animationId) = 0;
  virtual void ApplyDamage(int damageValue) = 0;
  /// Refills the hit points, which restores a dead character.
  virtual void RestoreHp() = 0;
  /// Stops the character's agent for `duration` seconds (0 or less: ignored).
  virtual void SetStun(float duration) = 0;
  virtual void SetAttack(bool active) = 0;
};

}  // namespace Player
