/*
 * Turns axis names and key codes into reads and writes on the current engine's UISystem, which
 * holds the state. Held keys are added when an axis is read, so they never alter the stored
 * analogue value.
 */
#include "engine/ui/Input.h"

#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/ui/UISystem.h"

namespace dreeve {
namespace {

// Matching is exact and case-sensitive; the result is the axis slot passed to UISystem.
int AxisIndex(std::string_view name) {
  if (name == "Horizontal") return 0;
  if (name == "Vertical") return 1;
  throw std::invalid_argument("Input Axis " + std::string(name) + " is not setup");
}

float KeyValue(const UISystem& ui, KeyCode plus, KeyCode minus) {
  // Opposite keys held together cancel to 0.
  return (ui.KeyHeld(static_cast<int>(plus)) ? 1.f : 0.f) - (ui.KeyHeld(static_cast<int>(minus)) ? 1.f : 0.f);
}

}  // namespace

float Input::GetAxis(std::string_view axisName) {
  const int axis = AxisIndex(axisName);
  const UISystem& ui = Engine::Current().System<UISystem>();
  const float keys = axis == 0 ? KeyValue(ui, KeyCode::D, KeyCode::A) : KeyValue(ui, KeyCode::W, KeyCode::S);
  // A stored 0.5 with D held sums to 1.5 and reads 1; with A held it reads -0.5.
  return Math::Clamp(ui.AxisValue(axis) + keys, -1.f, 1.f);
}

void Input::SetAxis(std::string_view axisName, float value) {
  const int axis = AxisIndex(axisName);
  Engine::Current().System<UISystem>().SetAxisValue(axis, Math::Clamp(value, -1.f, 1.f));
}

bool Input::GetKey(KeyCode key) {
  return Engine::Current().System<UISystem>().KeyHeld(static_cast<int>(key));
}

void Input::SetKey(KeyCode key, bool held) {
  Engine::Current().System<UISystem>().SetKeyHeld(static_cast<int>(key), held);
}

}  // namespace dreeve
