/*
 * Copies the click key into a string for the injected audio service, which must be set before
 * Execute.
 */
#include "game/foundation/ui/ClickButtonCommand.h"

#include <string>

#include "engine/di/InjectionRegistry.h"
#include "game/foundation/ui/UISounds.h"

namespace Foundation {

void ClickButtonCommand::Execute() {
  audioService->PlaySoundOneShot(std::string(TolvarSDK::UISystem::Audio::UISounds::BUTTON_CLICK));
}

}  // namespace Foundation
