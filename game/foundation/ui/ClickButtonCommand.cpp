#include "game/foundation/ui/ClickButtonCommand.h"

#include <string>

#include "engine/di/InjectionRegistry.h"
#include "game/foundation/ui/UISounds.h"

namespace Foundation {

DREEVE_INJECTION(ClickButtonCommand) {
  injection.Field(&ClickButtonCommand::audioService);
}

void ClickButtonCommand::Execute() {
  audioService->PlaySoundOneShot(std::string(TolvarSDK::UISystem::Audio::UISounds::BUTTON_CLICK));
}

}  // namespace Foundation
