/*
 * Runs the caller's callback before the sound, so a callback that throws leaves the click silent;
 * an empty one is skipped.
 */
#include "game/foundation/ui/ClickButtonCommandWithPayload.h"

#include <string>

#include "engine/di/InjectionRegistry.h"
#include "game/foundation/ui/UISounds.h"

namespace Foundation {

void ClickButtonCommandWithPayload::Execute(ClickButtonPayload payload) {
  if (payload.OnClick) payload.OnClick();
  audioService->PlaySoundOneShot(std::string(TolvarSDK::UISystem::Audio::UISounds::BUTTON_CLICK));
}

}  // namespace Foundation
