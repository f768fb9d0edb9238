#pragma once

#include "game/contracts/ICharacterBrain.h"

namespace Combat {

class ITargetForEnemy;
/// The enemy's ragdoll, defined by the combat code (game/combat/RagdollController.h); only the
/// combat code, which defines it, calls through it.
class RagdollController;

/// The brain of an enemy, as projectiles, the player's targeting and the enemy's own states see
/// it. Implemented by the combat code. Pointers returned are for the current call.
class IEnemyCharacterBrain : public Player::ICharacterBrain {
 public:
  /// A selectable target is known.
  virtual bool HasTarget() = 0;
  /// The nearest selectable target, or null.
  virtual ITargetForEnemy* CurrentTarget() = 0;
  /// The enemy's ragdoll, or null.
  virtual RagdollController* Ragdoll() = 0;
  /// Switches the attacking pose on ("IsAttacking").
  virtual void StartAttack() = 0;
  /// Switches it off.
  virtual void StopAttack() = 0;
};

}  // namespace Combat
