#pragma once

#include "game/foundation/state_machine/IBaseState.h"

namespace TolvarSDK::GameStateMachine::Interfaces {

/// A state entered without a payload. The base is virtual so that one class may implement both
/// `IState` and `IPayloadState<T>` with a single `Exit`.
class IState : public virtual IBaseState {
 public:
  /// Called after the state was recorded as active; may itself enter another state.
  virtual void Enter() = 0;
};

}  // namespace TolvarSDK::GameStateMachine::Interfaces
