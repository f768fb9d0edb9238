#pragma once

#include "game/audio/IAudioService.h"
#include "game/foundation/commands/ICommand.h"

namespace Foundation {

/// Plays the UI sound "ButtonClick" once. `audioService` is injected when the command is made.
class ClickButtonCommand final : public TolvarGames::Command::Interfaces::ICommand {
 public:
  void Execute() override;

  ::Audio::IAudioService* audioService = nullptr;
};

}  // namespace Foundation
