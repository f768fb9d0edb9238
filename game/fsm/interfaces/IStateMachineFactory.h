#pragma once

#include <memory>

#include "game/fsm/interfaces/IStateMachine.h"

namespace TolvarGames::Velmora::Core::Interfaces {

/// Builds machines, each with its own copy of a graph.
class IStateMachineFactory {
 public:
  virtual ~IStateMachineFactory() = default;

  /// A new machine, owned by the caller, with no current state yet.
  virtual std::unique_ptr<IStateMachine> Create() = 0;
};

}  // namespace TolvarGames::Velmora::Core::Interfaces
