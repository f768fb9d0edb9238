/*
 * Returns the referenced shooter as its brain interface, a conversion that needs the complete
 * `RangedCharacterBrain` type.
 */
#include "game/combat/TurretTargetSelector.h"

#include "game/combat/RangedCharacterBrain.h"

namespace Combat {

Player::IWeaponedCharacterBrain* TurretTargetSelector::Brain() {
  return rangedCharacterBrain.Get();
}

}  // namespace Combat
