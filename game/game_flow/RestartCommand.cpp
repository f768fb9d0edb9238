#include "game/game_flow/RestartCommand.h"

#include "engine/di/InjectionRegistry.h"
#include "game/contracts/ICharactersFactory.h"
#include "game/foundation/state_machine/IGameStateMachine.h"
#include "game/game_flow/LoadLevelState.h"

namespace GameFlow {

void RestartCommand::Execute() {
  // No player means the level is still loading after an earlier restart.
  if (charactersFactory->Player() == nullptr) return;
  charactersFactory->DestroyPlayer();
  gameStateMachine->Enter<LoadLevelState>();
}

}  // namespace GameFlow
