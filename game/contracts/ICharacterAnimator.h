#pragma once

namespace Player {

/// The named animation parameters of a character, as brains and commands drive them.
class ICharacterAnimator {
 public:
  virtual ~ICharacterAnimator() = default;

  /// The attacking pose is on ("IsAttacking").
  virtual bool AttackInProgress() = 0;
  /// A mining swing runs ("MiningId" is not 0).
  virtual bool InteractionInProgress() = 0;
  virtual void PlayMining(int animationId) = 0;
  virtual void SetAttack(bool active) = 0;
  /// Sets the "Die" trigger, then "Dead" to `active`.
  virtual void PlayDied(bool active) = 0;
  virtual void PlayHit() = 0;
};

}  // namespace Player
