#pragma once

#include "engine/di/IInjectable.h"
#include "game/contracts/IRestartCommand.h"

namespace TolvarSDK::GameStateMachine::Interfaces {
class IGameStateMachine;
}

namespace GameFlow {

class ICharactersFactory;

/// Restarts the level: destroys the player and enters level loading again (the level scene is
/// loaded anew, forced). Does nothing while a restart is already under way (no player yet).
/// A plain command: made and field-injected by the command factory on its first run.
class RestartCommand final : public IRestartCommand, public TolvarGames::Utils::IInjectable {
 public:
  void Execute() override;

  TolvarSDK::GameStateMachine::Interfaces::IGameStateMachine* gameStateMachine = nullptr;
  ICharactersFactory* charactersFactory = nullptr;
};

}  // namespace GameFlow
