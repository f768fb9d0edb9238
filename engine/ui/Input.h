#pragma once

#include <string_view>

namespace dreeve {

/// Keys the game reads.
enum class KeyCode { W, A, S, D };

/// Keyboard input of the current engine. Headless, nothing is pressed and every axis is 0 until a
/// test or the program sets it.
///
/// The axes are "Horizontal" (A and D) and "Vertical" (S and W). An axis reads the value set
/// with `SetAxis` plus the keys held (+1 for D or W, -1 for A or S), clamped to [-1, 1].
class Input {
 public:
  /// Value of a named axis. An unknown name throws `std::invalid_argument`
  /// ("Input Axis <name> is not setup").
  static float GetAxis(std::string_view axisName);
  /// Same as `GetAxis`: headless input has no smoothing.
  static float GetAxisRaw(std::string_view axisName) { return GetAxis(axisName); }
  /// Sets the analogue part of a named axis (clamped to [-1, 1]); same failure as `GetAxis`.
  static void SetAxis(std::string_view axisName, float value);
  /// True while the key is held.
  static bool GetKey(KeyCode key);
  static void SetKey(KeyCode key, bool held);
};

}  // namespace dreeve
