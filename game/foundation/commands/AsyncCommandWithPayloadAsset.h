#pragma once

#include "game/foundation/commands/CommandDataAsset.h"
#include "game/foundation/commands/IAsyncCommandWithPayload.h"

namespace TolvarGames::Command::Assets {

/// An asynchronous data-asset command taking a value payload.
template <class TPayload>
class AsyncCommandWithPayloadAsset : public CommandDataAsset, public Interfaces::IAsyncCommandWithPayload<TPayload> {
 public:
  dreeve::Task<> ExecuteAsync(TPayload payload) override = 0;
};

}  // namespace TolvarGames::Command::Assets
