#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace Combat {
/// The weapon definition (a data asset of the combat subsystem); the input service only passes
/// it along and never reads it.
class WeaponData;
}  // namespace Combat

namespace Player {

/// Where the player's intentions enter the game logic: the walking direction from the on-screen
/// joystick and the weapon chosen on the HUD. A single instance of the global scope.
class IInputService {
 public:
  virtual ~IInputService() = default;

  /// Raised by `ChangeWeapon` with the chosen weapon (a catalog asset, valid for the call; keep a
  /// `Ref` to hold it longer). Keep the `Subscription` as a member of the listener.
  virtual dreeve::Event<Combat::WeaponData*>& OnWeaponChanged() = 0;
  /// The ground direction (x, 0, y) of the stick, of length exactly 1 whenever the stick is
  /// deflected by more than 1e-5; (0, 0, 0) otherwise. The amount of deflection is dropped.
  virtual dreeve::Vector3 MovementDirection() const = 0;
  /// Announces `weaponData` to the listeners (every call, the same weapon again included); keeps
  /// no record of the current weapon.
  virtual void ChangeWeapon(Combat::WeaponData* weaponData) = 0;
};

}  // namespace Player
