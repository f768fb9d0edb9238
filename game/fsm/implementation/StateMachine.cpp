/*
 * Keeps one current state and moves between states of the graph it owns. `Restart` and a passing
 * transition both go through `SwitchState`, so exit and enter calls stay paired in one place.
 */
#include "game/fsm/implementation/StateMachine.h"

#include "game/fsm/implementation/StateAsset.h"

namespace TolvarGames::Velmora::Core::Implementation {

StateMachine::StateMachine(ConstructionKey, StateAsset* rootState, GraphCopies copies)
    : copies_(std::move(copies)), rootState_(rootState) {}

StateAsset* StateMachine::RootState() const {
  return dynamic_cast<StateAsset*>(rootState_.Get());
}

void StateMachine::Update(Components::FsmAgent& agent, float deltaTime) {
  Interfaces::IState* current = currentState_.Get();
  if (current == nullptr) return;
  // The state is updated before its transitions are asked, so decisions see what this tick's
  // update changed.
  current->Execute(agent, deltaTime);
  Interfaces::IState* next = nullptr;
  if (current->ExecuteTransitions(agent, deltaTime, next) && next != nullptr) SwitchState(agent, next);
}

void StateMachine::Restart(Components::FsmAgent& agent) {
  SwitchState(agent, rootState_.Get());
}

void StateMachine::SwitchState(Components::FsmAgent& agent, Interfaces::IState* nextState) {
  if (nextState == nullptr) return;
  if (Interfaces::IState* current = currentState_.Get()) current->Exit(agent);
  // Set between the two calls: during `Enter` the new state already reads as current, and if
  // `Exit` throws the old one stays current.
  currentState_ = nextState;
  nextState->Enter(agent);
}

void StateMachine::DrawGizmos(Components::FsmAgent& agent) {
  if (Interfaces::IState* current = currentState_.Get()) current->DrawGizmos(agent);
}

}  // namespace TolvarGames::Velmora::Core::Implementation
