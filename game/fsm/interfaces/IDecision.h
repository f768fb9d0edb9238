#pragma once

namespace TolvarGames::Velmora::Core::Components {
class FsmAgent;
}

namespace TolvarGames::Velmora::Core::Interfaces {

/// A yes/no question a transition asks about its agent. Main thread only.
class IDecision {
 public:
  virtual ~IDecision() = default;

  /// Called when the state that holds the question is entered (caches, timers).
  virtual void StartDecide(Components::FsmAgent& agent) = 0;
  /// The answer for this tick.
  virtual bool Decide(Components::FsmAgent& agent, float deltaTime) = 0;
};

}  // namespace TolvarGames::Velmora::Core::Interfaces
