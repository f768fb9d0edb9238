#pragma once

#include "engine/core/Math.h"
#include "game/contracts/IHaveHealth.h"

namespace Combat {

/// What an enemy sees of something it may attack (the player). Only the members the player's
/// brain implements are here; its behaviour comes with the mining/combat code.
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
