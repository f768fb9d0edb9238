#pragma once

#include "game/foundation/commands/CommandDataAsset.h"
#include "game/foundation/commands/IAsyncCommand.h"

namespace TolvarGames::Command::Assets {

/// An asynchronous data-asset command without payload.
class AsyncCommandAsset : public CommandDataAsset, public Interfaces::IAsyncCommand {
 public:
  dreeve::Task<> ExecuteAsync() override = 0;
};

}  // namespace TolvarGames::Command::Assets
