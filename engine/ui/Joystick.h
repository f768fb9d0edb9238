#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace dreeve {

class TypeRegistry;

/// The on-screen joystick control of a HUD: a two-dimensional direction, x to the right and y
/// up the screen, each in [-1, 1]. Headless, the direction comes from the program's input script
/// (through `UISystem::HoldJoystick`, which also reaches controls enabled later) or from tests.
class Joystick final : public Component {
 public:
  Vector2 Direction() const { return direction_; }
  float Horizontal() const { return direction_.x; }
  float Vertical() const { return direction_.y; }
  /// Each component is clamped to [-1, 1]; components that are not numbers count as 0.
  void SetDirection(Vector2 direction);

  static void RegisterContentTypes(TypeRegistry& registry);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Vector2 direction_{0.f};
};

}  // namespace dreeve
