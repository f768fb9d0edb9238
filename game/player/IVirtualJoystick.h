#pragma once

#include "engine/core/Math.h"

namespace Player {

/// Where the input service reads the on-screen stick from.
class IVirtualJoystick {
 public:
  virtual ~IVirtualJoystick() = default;
  /// The stick's direction (x right, y up the screen, each in [-1, 1]); (0, 0) while no control
  /// is bound or after the bound control was destroyed.
  virtual dreeve::Vector2 Direction() const = 0;
};

}  // namespace Player
