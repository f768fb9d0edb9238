#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Joystick.h"
#include "game/player/IVirtualJoystick.h"

namespace Player {

/// A holder for the HUD's joystick control, a single instance of the global scope: the game's UI
/// factory binds the control when it creates the HUD. It keeps a handle, so a destroyed control
/// reads as unbound.
class VirtualJoystick final : public IVirtualJoystick {
 public:
  /// The bound control, or null (never bound, or destroyed). Valid for the current call.
  dreeve::Joystick* Joystick() const { return joystick_.Get(); }
  /// Binds `joystick` (null unbinds).
  void SetJoystick(dreeve::Joystick* joystick) { joystick_ = joystick; }

  dreeve::Vector2 Direction() const override;

 private:
  dreeve::Ref<dreeve::Joystick> joystick_;
};

}  // namespace Player
