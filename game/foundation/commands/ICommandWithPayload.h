#pragma once

#include "game/foundation/commands/ICommandEntity.h"

namespace TolvarGames::Command::Interfaces {

/// A command taking a value payload (a struct named ...Payload or ...Data), copied into the call.
template <class TPayload>
class ICommandWithPayload : public virtual ICommandEntity {
 public:
  /// An exception reaches the caller of `ICommandRunner::Execute` unchanged.
  virtual void Execute(TPayload payload) = 0;
};

}  // namespace TolvarGames::Command::Interfaces
