#pragma once

#include "engine/core/Object.h"
#include "game/contracts/LookAtTargetSelector.h"

namespace Combat {

class RangedCharacterBrain;

/// The nearest-enemy selector of a turret: its owner is the turret's shooter.
class TurretTargetSelector final : public LookAtTargetSelector {
 public:
  /// The shooter (content field "rangedCharacterBrain").
  dreeve::Ref<RangedCharacterBrain> rangedCharacterBrain;

  Player::IWeaponedCharacterBrain* Brain() override;
};

}  // namespace Combat
