#pragma once

#include "game/foundation/state_machine/IBaseState.h"

namespace TolvarSDK::GameStateMachine::Interfaces {

/// A state entered with a value payload, copied into the call.
template <class TPayload>
class IPayloadState : public virtual IBaseState {
 public:
  /// Called after the state was recorded as active; may itself enter another state.
  virtual void Enter(TPayload payload) = 0;
};

}  // namespace TolvarSDK::GameStateMachine::Interfaces
