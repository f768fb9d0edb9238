/*
 * Runs lists of shared actions at the three moments of a state's life. Each hook hands its own
 * list to one helper, which calls the actions in list order.
 */
#include "game/fsm/implementation/ActionsState.h"

namespace TolvarGames::Velmora::Core::Implementation::ActionsState {
namespace {

// An exception from an action ends the loop, so the later entries are not run in that call.
void Run(const std::vector<dreeve::Ref<FsmAction>>& actions, Components::FsmAgent& agent, float deltaTime) {
  for (const dreeve::Ref<FsmAction>& entry : actions)
    if (FsmAction* action = entry.Get()) action->Execute(agent, deltaTime);
}

}  // namespace

void ActionsState::DrawGizmos(Components::FsmAgent& agent) {
  for (const dreeve::Ref<FsmAction>& entry : updateActions)
    if (FsmAction* action = entry.Get()) action->DrawGizmos(agent);
}

void ActionsState::OnEnter(Components::FsmAgent& agent) {
  Run(enterActions, agent, 0);
}

void ActionsState::OnUpdate(Components::FsmAgent& agent, float deltaTime) {
  Run(updateActions, agent, deltaTime);
}

void ActionsState::OnExit(Components::FsmAgent& agent) {
  Run(exitActions, agent, 0);
}

}  // namespace TolvarGames::Velmora::Core::Implementation::ActionsState
