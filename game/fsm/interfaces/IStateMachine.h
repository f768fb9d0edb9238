#pragma once

#include "game/fsm/interfaces/IState.h"

namespace TolvarGames::Velmora::Core::Interfaces {

/// One agent's running machine. Main thread only.
class IStateMachine {
 public:
  virtual ~IStateMachine() = default;

  /// The current state (for the current call); null until the first switch.
  virtual IState* CurrentState() const = 0;
  /// One tick: the current state's update, then at most one transition.
  virtual void Update(Components::FsmAgent& agent, float deltaTime) = 0;
  /// Switches to the root state (entering it again when it is current).
  virtual void Restart(Components::FsmAgent& agent) = 0;
  /// Exits the current state (if any), makes `nextState` current and enters it.
  virtual void SwitchState(Components::FsmAgent& agent, IState* nextState) = 0;
  virtual void DrawGizmos(Components::FsmAgent& agent) = 0;
};

}  // namespace TolvarGames::Velmora::Core::Interfaces
