/*
 * Keeps the screen size and one held joystick direction for the controls on its list.
 * `HoldJoystick` stores the direction and pushes it to the active ones, while `Register` hands the
 * stored one to a newcomer, so either call may come first.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/content/TypeRegistry.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UIRegistration.h"

namespace dreeve {

void UISystem::SetScreenSize(int width, int height) {
  // Both sides are checked before either is stored: a rejected 0x1920 leaves the old size whole.
  if (width < 1 || height < 1)
    throw std::invalid_argument("Screen size must be at least 1x1 pixels, got " + std::to_string(width) + "x" +
                                std::to_string(height));
  width_ = width;
  height_ = height;
}

int UISystem::HoldJoystick(Vector2 direction) {
  heldJoystick_ = direction;
  int taken = 0;
  // Copy: setting a direction runs no game code today, but the list must survive it if it ever does.
  const auto list = joysticks_;
  for (const auto& ref : list) {
    if (Joystick* j = ref.Get(); j != nullptr && j->isActiveAndEnabled()) {
      j->SetDirection(direction);
      ++taken;
    }
  }
  return taken;
}

void UISystem::Register(Joystick* joystick) {
  // Handles that no longer resolve are swept out here as well as in `Unregister`.
  std::erase_if(joysticks_, [](const Ref<Joystick>& r) { return !r; });
  joysticks_.emplace_back(joystick);
  if (heldJoystick_) joystick->SetDirection(*heldJoystick_);
}

void UISystem::Unregister(Joystick* joystick) {
  std::erase_if(joysticks_, [joystick](const Ref<Joystick>& r) { return !r || r.Get() == joystick; });
}

}  // namespace dreeve
