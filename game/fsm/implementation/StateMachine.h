#pragma once

#include "engine/core/Object.h"
#include "game/fsm/implementation/GraphCopies.h"
#include "game/fsm/interfaces/IStateMachine.h"

namespace TolvarGames::Velmora::Core::Implementation {

class FsmFactory;
class StateAsset;

/// One agent's machine over its own copy of a graph (made by `FsmFactory`), which it owns: the
/// copies of states and decisions are freed with the machine. Main thread only.
class StateMachine final : public Interfaces::IStateMachine {
 public:
  /// The current state (for the current call); null until the first switch.
  Interfaces::IState* CurrentState() const override { return currentState_.Get(); }
  /// Nothing without a current state; else its update, then its transitions with the same delta
  /// time, and at most one switch. A transition whose target is gone switches nothing.
  void Update(Components::FsmAgent& agent, float deltaTime) override;
  /// Switches to the root copy.
  void Restart(Components::FsmAgent& agent) override;
  /// Exits the current state, if any, makes `nextState` (a state asset; null switches nothing)
  /// current and enters it. Switching to the current state exits and enters it again.
  void SwitchState(Components::FsmAgent& agent, Interfaces::IState* nextState) override;
  void DrawGizmos(Components::FsmAgent& agent) override;

  /// Lets only the factory make machines.
  class ConstructionKey {
    friend class FsmFactory;
    ConstructionKey() = default;
  };
  /// Made by `FsmFactory` only: `rootState` must be one of `copies`.
  StateMachine(ConstructionKey, StateAsset* rootState, GraphCopies copies);

  /// The copies this machine owns.
  const GraphCopies& Copies() const { return copies_; }
  /// The copy of the root state (for the current call).
  StateAsset* RootState() const;

 private:
  // Declared first, so that it goes last: the handles below never outlive what they name.
  GraphCopies copies_;
  dreeve::Ref<Interfaces::IState> rootState_;
  dreeve::Ref<Interfaces::IState> currentState_;
};

}  // namespace TolvarGames::Velmora::Core::Implementation
