#pragma once

#include "game/foundation/commands/ICommandEntity.h"

namespace TolvarGames::Command::Interfaces {

/// A command without payload, run at once on the caller's frame.
class ICommand : public virtual ICommandEntity {
 public:
  /// An exception reaches the caller of `ICommandRunner::Execute` unchanged.
  virtual void Execute() = 0;
};

}  // namespace TolvarGames::Command::Interfaces
