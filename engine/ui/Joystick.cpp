/*
 * Limits the direction's components and keeps the joystick registered with UISystem while it is
 * enabled.
 */
#include "engine/ui/Joystick.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/UISystem.h"

namespace dreeve {
namespace {

float Component01(float v) {
  return std::isnan(v) ? 0.f : Math::Clamp(v, -1.f, 1.f);
}

}  // namespace

void Joystick::SetDirection(Vector2 direction) {
  direction_ = {Component01(direction.x), Component01(direction.y)};
}

void Joystick::OnEnable() {
  Engine::Current().System<UISystem>().Register(this);
}

void Joystick::OnDisable() {
  // The engine may already be gone by now, so its absence is accepted here, unlike in OnEnable.
  if (Engine* e = Engine::TryCurrent()) e->System<UISystem>().Unregister(this);
}

}  // namespace dreeve
