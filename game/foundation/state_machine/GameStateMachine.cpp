/*
 * Carries out a transition in a fixed order: exit the old state, look up the new one, record it,
 * enter it.
 */
#include "game/foundation/state_machine/GameStateMachine.h"

namespace TolvarSDK::GameStateMachine::Implementation {

GameStateMachine::GameStateMachine(IGameStateMachineConfigurationFactory& configurationFactory)
    : configuration(configurationFactory.CreateConfiguration(*this)) {}

void GameStateMachine::EnterState(std::type_index type, EnterFunction enter, void* payload) {
  IBaseState& state = ChangeState(type);
  enter(state, payload);
}

IBaseState& GameStateMachine::ChangeState(std::type_index type) {
  if (activeState != nullptr) activeState->Exit();
  IBaseState& next = configuration.GetState(type);
  // Recorded before `enter` runs, so a nested transition exits this state.
  activeState = &next;
  return next;
}

}  // namespace TolvarSDK::GameStateMachine::Implementation
