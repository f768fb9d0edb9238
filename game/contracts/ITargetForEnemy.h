#pragma once

#include "engine/core/Math.h"
#include "game/contracts/IHaveHealth.h"

namespace Combat {

/// What an enemy sees of something it may attack: the player's brain, and any object with hit
/// points carrying a `TargetForEnemyComponent` (an allied turret). Found on the object of the
/// collider an enemy's search finds.
class ITargetForEnemy : public Player::IHaveHealth {
 public:
  /// World position of the target.
  virtual dreeve::Vector3 Position() = 0;
  /// True while the target may be selected (it is alive).
  virtual bool CanSelected() = 0;
  /// Takes `damage` hit points.
  virtual void ApplyDamage(int damage) = 0;
};

}  // namespace Combat
