#pragma once

#include "game/foundation/state_machine/StateMachineConfiguration.h"

namespace TolvarSDK::GameStateMachine::Interfaces {

class IGameStateMachine;

/// Makes the states of a game state machine. The game supplies the implementation.
class IGameStateMachineConfigurationFactory {
 public:
  virtual ~IGameStateMachineConfigurationFactory() = default;
  /// Called once by the machine's constructor with the machine being built, so that states can
  /// keep it (by reference; the machine outlives them) and enter other states later. The machine is
  /// not usable during this call: the factory must not call `Enter`.
  virtual Implementation::StateMachineConfiguration CreateConfiguration(IGameStateMachine& stateMachine) = 0;
};

}  // namespace TolvarSDK::GameStateMachine::Interfaces
