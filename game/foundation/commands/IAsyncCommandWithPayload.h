#pragma once

#include "engine/tasks/Task.h"
#include "game/foundation/commands/ICommandEntity.h"

namespace TolvarGames::Command::Interfaces {

/// An asynchronous command taking a value payload, copied into the call.
template <class TPayload>
class IAsyncCommandWithPayload : public virtual ICommandEntity {
 public:
  /// Starts at once; the task fails with the command's error.
  virtual dreeve::Task<> ExecuteAsync(TPayload payload) = 0;
};

}  // namespace TolvarGames::Command::Interfaces
