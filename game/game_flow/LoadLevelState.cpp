/*
 * Carries the game from a scene load request to gameplay, through a callback that the scene loader
 * runs when the load is over.
 */
#include "game/game_flow/LoadLevelState.h"

#include "game/contracts/ISceneLoader.h"
#include "game/foundation/state_machine/IGameStateMachine.h"
#include "game/game_flow/GameplayState.h"
#include "game/game_flow/LevelDIContainer.h"

namespace GameFlow {

LoadLevelState::LoadLevelState(TolvarSDK::GameStateMachine::Interfaces::IGameStateMachine& stateMachine,
                               ISceneLoader& sceneLoader)
    : sceneLoader(sceneLoader), stateMachine(stateMachine) {}

void LoadLevelState::Enter() {
  sceneLoader.Load(
      LEVEL_SCENE_KEY,
      [this, alive = lifetime.Token()] {
        if (alive.IsAlive()) OnSceneLoaded();
      },
      {}, true);
}

void LoadLevelState::OnSceneLoaded() {
  // `SceneLoader` calls back after a failed load too, so this lookup searches whichever scene is
  // active then.
  LevelDIContainer* level = LevelDIContainer::FindInActiveScene();
  if (level == nullptr) return;  // the lookup has logged the missing object
  level->Build();
  stateMachine.Enter<GameplayState>();
}

}  // namespace GameFlow
