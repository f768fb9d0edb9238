/*
 * Fixes the order of calls around a state's own hooks and picks the transition to follow. It also
 * holds the special members of `GraphCopies`.
 */
#include "game/fsm/implementation/StateAsset.h"

#include "game/fsm/implementation/GraphCopies.h"

namespace TolvarGames::Velmora::Core::Implementation {

// These are defined where `StateAsset` is a complete type, which destroying its `unique_ptr`
// requires.
GraphCopies::GraphCopies() = default;
GraphCopies::GraphCopies(GraphCopies&&) noexcept = default;
GraphCopies& GraphCopies::operator=(GraphCopies&&) noexcept = default;
GraphCopies::~GraphCopies() = default;

void StateAsset::Enter(Components::FsmAgent& agent) {
  // Decisions are reset before `OnEnter`, so each entry, a repeated one included, starts their
  // timers from zero.
  for (StateTransition& transition : transitions) transition.StartTransition(agent);
  OnEnter(agent);
}

void StateAsset::Execute(Components::FsmAgent& agent, float deltaTime) {
  OnUpdate(agent, deltaTime);
}

void StateAsset::Exit(Components::FsmAgent& agent) {
  OnExit(agent);
}

bool StateAsset::ExecuteTransitions(Components::FsmAgent& agent, float deltaTime, Interfaces::IState*& state) {
  state = nullptr;
  for (StateTransition& transition : transitions) {
    if (!transition.Execute(agent, deltaTime)) continue;
    state = transition.To();
    return true;
  }
  return false;
}

}  // namespace TolvarGames::Velmora::Core::Implementation
