/*
 * Takes a snapshot of the running game and turns it into text. `ReadGameStatus` fills a
 * `GameStatus` from the state machine and the characters factory, two independent lookups in the
 * global container, so one part may be known while the other is not. `Describe` then works on the
 * copied values alone and prints the optional parts only when they are set.
 */
#include "app/dreeve/GameStatus.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/di/LifetimeScope.h"
#include "game/contracts/ICharacterBrain.h"
#include "game/contracts/ICharacterState.h"
#include "game/contracts/ICharactersFactory.h"
#include "game/foundation/state_machine/GameStateMachine.h"
#include "game/game_flow/BootstrapState.h"
#include "game/game_flow/GameplayState.h"
#include "game/game_flow/LoadLevelState.h"

namespace dreeve::app {

std::string GameStatus::Describe() const {
  std::string text = " state=" + state;
  if (playerPosition) {
    char buffer[96];
    // Position 1, 0, 2.5 prints as "(1.00,0.00,2.50)". `snprintf` is bound to the buffer size, so
    // a huge coordinate cuts the text short and does not write past the end.
    std::snprintf(buffer, sizeof buffer, " player=(%.2f,%.2f,%.2f)", static_cast<double>(playerPosition->x),
                  static_cast<double>(playerPosition->y), static_cast<double>(playerPosition->z));
    text += buffer;
  }
  if (playerHp) text += " hp=" + std::to_string(*playerHp);
  return text;
}

GameStatus ReadGameStatus() {
  GameStatus status;
  LifetimeScope* scope = LifetimeScope::FindByTypeName("GlobalDIContainer");
  if (scope == nullptr || !scope->IsBuilt()) return status;
  Container& container = scope->GetContainer();

  using TolvarSDK::GameStateMachine::Implementation::GameStateMachine;
  using TolvarSDK::GameStateMachine::Interfaces::IGameStateMachine;
  auto* machine = dynamic_cast<GameStateMachine*>(container.FindCreated<IGameStateMachine>());
  // The state keeps its default "none" when there is no machine, no active state, or an active
  // state that is none of the three types tested below.
  if (machine != nullptr && machine->ActiveState() != nullptr) {
    auto* active = machine->ActiveState();
    if (dynamic_cast<GameFlow::BootstrapState*>(active) != nullptr)
      status.state = "Bootstrap";
    else if (dynamic_cast<GameFlow::LoadLevelState*>(active) != nullptr)
      status.state = "LoadLevel";
    else if (dynamic_cast<GameFlow::GameplayState*>(active) != nullptr)
      status.state = "Gameplay";
  }

  if (auto* factory = container.FindCreated<GameFlow::ICharactersFactory>()) {
    if (Player::ICharacterBrain* player = factory->Player()) {
      // Position and hit points are set separately, so a player without a scene object can still
      // report its health, and the other way round.
      if (GameObject* body = player->SceneObject()) status.playerPosition = body->transform()->Position();
      if (Player::ICharacterState* state = player->State()) {
        if (auto health = state->HealthBehaviour()) status.playerHp = health->CurrentHp();
      }
    }
  }
  return status;
}

}  // namespace dreeve::app
