#pragma once

#include "game/audio/IAudioService.h"
#include "game/foundation/commands/ICommandWithPayload.h"
#include "game/foundation/ui/ClickButtonPayload.h"

namespace Foundation {

/// Runs the payload's `OnClick` when it is set, then plays "ButtonClick" once. `audioService` is
/// injected when the command is made.
class ClickButtonCommandWithPayload final
    : public TolvarGames::Command::Interfaces::ICommandWithPayload<ClickButtonPayload> {
 public:
  void Execute(ClickButtonPayload payload) override;

  ::Audio::IAudioService* audioService = nullptr;
};

}  // namespace Foundation
