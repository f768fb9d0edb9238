#pragma once

#include "game/foundation/commands/CommandDataAsset.h"
#include "game/foundation/commands/ICommandWithPayload.h"

namespace TolvarGames::Command::Assets {

/// A data-asset command taking a value payload.
template <class TPayload>
class CommandWithPayloadAsset : public CommandDataAsset, public Interfaces::ICommandWithPayload<TPayload> {
 public:
  void Execute(TPayload payload) override = 0;
};

}  // namespace TolvarGames::Command::Assets
