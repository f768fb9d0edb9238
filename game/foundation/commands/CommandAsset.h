#pragma once

#include "game/foundation/commands/CommandDataAsset.h"
#include "game/foundation/commands/ICommand.h"

namespace TolvarGames::Command::Assets {

/// A data-asset command without payload.
class CommandAsset : public CommandDataAsset, public Interfaces::ICommand {
 public:
  void Execute() override = 0;
};

}  // namespace TolvarGames::Command::Assets
