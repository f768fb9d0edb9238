#pragma once

#include "game/contracts/ICharacterBrain.h"

namespace Combat {
class WeaponData;
}

namespace Player {

/// A brain that holds and fires a weapon.
class IWeaponedCharacterBrain : public ICharacterBrain {
 public:
  virtual bool CanStartAttack() = 0;
  virtual void StartAttack() = 0;
  /// The weapon in hand, or null; the content catalog owns it.
  virtual Combat::WeaponData* EquippedWeapon() = 0;
  virtual void ChangeCurrentWeapon(Combat::WeaponData* weaponData, bool forced) = 0;
  virtual void ChangeCurrentWeapon(Combat::WeaponData* weaponData) = 0;
};

}  // namespace Player
