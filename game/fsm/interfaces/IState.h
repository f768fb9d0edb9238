#pragma once

#include <string>

namespace TolvarGames::Velmora::Core::Components {
class FsmAgent;
}

namespace TolvarGames::Velmora::Core::Interfaces {

/// A state of an agent's state machine (not the game state machine's state, which lives in
/// `TolvarSDK::GameStateMachine::Interfaces`). Main thread only.
class IState {
 public:
  virtual ~IState() = default;

  virtual const std::string& Name() const = 0;
  virtual void Enter(Components::FsmAgent& agent) = 0;
  virtual void Execute(Components::FsmAgent& agent, float deltaTime) = 0;
  virtual void Exit(Components::FsmAgent& agent) = 0;
  /// True when a transition passes this tick; `state` is then its target (for the current call),
  /// otherwise null.
  virtual bool ExecuteTransitions(Components::FsmAgent& agent, float deltaTime, IState*& state) = 0;
  /// Editor drawing; does nothing in the program.
  virtual void DrawGizmos(Components::FsmAgent& agent) = 0;
};

}  // namespace TolvarGames::Velmora::Core::Interfaces
