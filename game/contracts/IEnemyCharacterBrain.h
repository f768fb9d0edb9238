#pragma once

#include "game/contracts/IWeaponedCharacterBrain.h"

namespace Combat {

/// The brain of an enemy character; what the enemy adds to a weaponed brain comes with the
/// enemy AI.
class IEnemyCharacterBrain : public Player::IWeaponedCharacterBrain {};

}  // namespace Combat
