#pragma once

#include "game/player/IInputService.h"
#include "game/player/IVirtualJoystick.h"

namespace Player {

/// The game's input service over the virtual joystick (which must outlive it). Until a control is
/// bound to the joystick it reports no movement.
class InputService final : public IInputService {
 public:
  static constexpr float MOVEMENT_THRESHOLD = 1e-5f;

  explicit InputService(IVirtualJoystick& joystick) : joystick_(joystick) {}

  dreeve::Event<Combat::WeaponData*>& OnWeaponChanged() override { return onWeaponChanged_; }
  dreeve::Vector3 MovementDirection() const override;
  void ChangeWeapon(Combat::WeaponData* weaponData) override;

  /// While any of W, A, S or D is held: true with `direction` = (axis "Horizontal", axis
  /// "Vertical") of the current engine's keyboard; otherwise false with (0, 0).
  bool WasdPressed(dreeve::Vector2& direction) const;

 private:
  dreeve::Event<Combat::WeaponData*> onWeaponChanged_;
  IVirtualJoystick& joystick_;
};

}  // namespace Player
