#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace dreeve {

class Joystick;

/// Per-engine state of the headless UI: the screen size, the keyboard input, and the direction the
/// scripted player holds on the on-screen joystick. Made on first use through
/// `Engine::System<UISystem>()`; game code reads it through `Screen` and `Input`.
class UISystem final : public EngineSystem {
 public:
  static constexpr int kOrder = SystemOrder::UI;
  static constexpr int kDefaultWidth = 1080;
  static constexpr int kDefaultHeight = 1920;

  int ScreenWidth() const { return width_; }
  int ScreenHeight() const { return height_; }
  /// Both sides must be at least 1 pixel; anything smaller throws `std::invalid_argument`.
  void SetScreenSize(int width, int height);

  /// Keyboard state (see `Input`).
  float AxisValue(int axis) const { return axes_[axis]; }
  void SetAxisValue(int axis, float value) { axes_[axis] = value; }
  bool KeyHeld(int key) const { return keys_[key]; }
  void SetKeyHeld(int key, bool held) { keys_[key] = held; }

  /// The direction held on the joystick from now on: given at once to every joystick control that
  /// is active and enabled, and to each one that becomes so later, until the next call. Returns the
  /// number of controls that took it now.
  int HoldJoystick(Vector2 direction);
  /// The held direction, if one was ever set.
  std::optional<Vector2> HeldJoystick() const { return heldJoystick_; }

  // Used by Joystick.
  void Register(Joystick* joystick);
  void Unregister(Joystick* joystick);

 private:
  int width_ = kDefaultWidth, height_ = kDefaultHeight;
  std::array<float, 2> axes_{};
  std::array<bool, 4> keys_{};
  std::optional<Vector2> heldJoystick_;
  std::vector<Ref<Joystick>> joysticks_;  // enabled controls, in enable order
};

}  // namespace dreeve
