/*
 * Passes on the bound control's direction, or zero while there is none.
 */
#include "game/player/VirtualJoystick.h"

namespace Player {

dreeve::Vector2 VirtualJoystick::Direction() const {
  const dreeve::Joystick* joystick = joystick_.Get();
  return joystick != nullptr ? joystick->Direction() : dreeve::Vector2(0.f);
}

}  // namespace Player
