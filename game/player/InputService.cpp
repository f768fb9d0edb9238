/*
 * Flattens the joystick's reading into a ground direction and relays weapon changes to
 * subscribers; the keyboard query is separate and does not feed that direction.
 */
#include "game/player/InputService.h"

#include <cmath>

#include "engine/ui/Input.h"

namespace Player {

dreeve::Vector3 InputService::MovementDirection() const {
  const dreeve::Vector2 stick = joystick_.Direction();
  const dreeve::Vector3 ground(stick.x, 0.f, stick.y);
  const float length = std::sqrt(ground.x * ground.x + ground.z * ground.z);
  // The negated comparison also turns a NaN length into no movement, and it guards the division:
  // (0.3, 0.4) has length 0.5 and yields (0.6, 0, 0.8).
  if (!(length > MOVEMENT_THRESHOLD)) return dreeve::Vector3(0.f);
  return ground / length;
}

void InputService::ChangeWeapon(Combat::WeaponData* weaponData) {
  onWeaponChanged_.Raise(weaponData);
}

bool InputService::WasdPressed(dreeve::Vector2& direction) const {
  using dreeve::Input;
  using dreeve::KeyCode;
  if (Input::GetKey(KeyCode::W) || Input::GetKey(KeyCode::A) || Input::GetKey(KeyCode::S) ||
      Input::GetKey(KeyCode::D)) {
    direction = {Input::GetAxis("Horizontal"), Input::GetAxis("Vertical")};
    return true;
  }
  direction = dreeve::Vector2(0.f);
  return false;
}

}  // namespace Player
