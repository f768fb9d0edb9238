#pragma once

#include "engine/core/Lifetime.h"
#include "game/foundation/state_machine/IState.h"

namespace TolvarSDK::GameStateMachine::Interfaces {
class IGameStateMachine;
}

namespace GameFlow {

class ISceneLoader;

/// Loads the level scene (forced, so a restart reloads the active level), then builds its level
/// scope and enters gameplay. Made once; its services outlive it. A load that ends after the state
/// went (with the global scope) calls nothing of it.
class LoadLevelState final : public TolvarSDK::GameStateMachine::Interfaces::IState {
 public:
  static constexpr const char* LEVEL_SCENE_KEY = "TestScene_Creative";

  LoadLevelState(TolvarSDK::GameStateMachine::Interfaces::IGameStateMachine& stateMachine, ISceneLoader& sceneLoader);

  void Enter() override;
  void Exit() override {}

  /// The loader's callback: builds the level scope of the loaded scene as a child of the global
  /// one (the scene's objects are injected when it returns) and enters gameplay. Without a level
  /// scope the error is logged and gameplay is not entered; a scope that cannot be built throws.
  void OnSceneLoaded();

 private:
  ISceneLoader& sceneLoader;
  TolvarSDK::GameStateMachine::Interfaces::IGameStateMachine& stateMachine;
  dreeve::Lifetime lifetime;  // its token guards the scene-loaded callback
};

}  // namespace GameFlow
