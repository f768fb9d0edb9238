#pragma once

#include "engine/tasks/Task.h"
#include "game/foundation/commands/ICommandEntity.h"

namespace TolvarGames::Command::Interfaces {

/// An asynchronous command without payload.
class IAsyncCommand : public virtual ICommandEntity {
 public:
  /// Starts at once; the task fails with the command's error.
  virtual dreeve::Task<> ExecuteAsync() = 0;
};

}  // namespace TolvarGames::Command::Interfaces
