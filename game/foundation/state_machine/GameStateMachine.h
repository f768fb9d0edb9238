#pragma once

#include <typeindex>

#include "game/foundation/state_machine/IGameStateMachine.h"
#include "game/foundation/state_machine/IGameStateMachineConfigurationFactory.h"
#include "game/foundation/state_machine/StateMachineConfiguration.h"

namespace TolvarSDK::GameStateMachine::Implementation {

using Interfaces::IGameStateMachine;
using Interfaces::IGameStateMachineConfigurationFactory;

/// The game's state machine: the states made by the configuration factory, one of them active.
/// No transition table; no guard against re-entrant `Enter` (a state may enter another from its
/// own `Enter`). One lookup and no allocation per transition. Main thread only.
class GameStateMachine final : public IGameStateMachine {
 public:
  /// Asks `configurationFactory` for the configuration, passing this machine, and keeps it. The
  /// factory is not kept.
  explicit GameStateMachine(IGameStateMachineConfigurationFactory& configurationFactory);

  /// The state entered last (possibly already exited, see `Enter`), or null before the first `Enter`.
  IBaseState* ActiveState() const { return activeState; }

 protected:
  void EnterState(std::type_index type, EnterFunction enter, void* payload) override;

 private:
  /// Exits the active state, looks up `type` and records it as active. When `Exit` or the lookup
  /// throws, `activeState` is unchanged.
  IBaseState& ChangeState(std::type_index type);

  StateMachineConfiguration configuration;
  IBaseState* activeState = nullptr;  // owned by `configuration`
};

}  // namespace TolvarSDK::GameStateMachine::Implementation
