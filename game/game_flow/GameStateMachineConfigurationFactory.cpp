/*
 * Assembles the state machine's configuration in two phases: resolve all the services, then
 * construct the states with references to them. The states hold no resolver of their own, so what
 * a state needs has to be resolved here and passed to its constructor. The first resolution of a
 * service may build it, with the side effects that brings, so moving a line can change the
 * start-up.
 */
#include "game/game_flow/GameStateMachineConfigurationFactory.h"

#include <memory>

#include "engine/di/IObjectResolver.h"
#include "game/analytics/IAnalyticService.h"
#include "game/analytics/IPlayerProfile.h"
#include "game/contracts/ICharactersFactory.h"
#include "game/contracts/ISceneLoader.h"
#include "game/foundation/commands/ICommandAssetDataBase.h"
#include "game/foundation/pools/IInstancePoolService.h"
#include "game/foundation/state_machine/StateMachineConfiguration.h"
#include "game/foundation/ui/IUIService.h"
#include "game/game_data/IBalanceLoader.h"
#include "game/game_flow/BootstrapState.h"
#include "game/game_flow/GameplayState.h"
#include "game/game_flow/LoadLevelState.h"
#include "game/mining/IBackpackService.h"
#include "game/save_load/ISaveLoadService.h"

namespace GameFlow {

using TolvarSDK::GameStateMachine::Implementation::StateMachineConfiguration;

StateMachineConfiguration GameStateMachineConfigurationFactory::CreateConfiguration(
    TolvarSDK::GameStateMachine::Interfaces::IGameStateMachine& stateMachine) {
  // One statement per service: the order of these first resolutions is the start-up's.
  auto& sceneLoader = objectResolver.Resolve<ISceneLoader>();
  // Separate statements fix the order; as arguments of a single call the resolutions could run in
  // any order the compiler picks.
  auto& charactersFactory = objectResolver.Resolve<ICharactersFactory>();
  auto& uiService = objectResolver.Resolve<Foundation::IUIService>();
  auto& balanceLoader = objectResolver.Resolve<GameData::IBalanceLoader>();
  auto& backpackService = objectResolver.Resolve<Mining::IBackpackService>();
  auto& saveLoadService = objectResolver.Resolve<SaveLoad::ISaveLoadService>();
  auto& gameObjectPoolService = objectResolver.Resolve<Foundation::IInstancePoolService>();
  auto& commandAssetDataBase = objectResolver.Resolve<TolvarGames::Command::Assets::ICommandAssetDataBase>();
  // The bootstrap state uses these two together: it passes the profile to the analytics service's
  // Initialize.
  auto& analyticService = objectResolver.Resolve<TolvarGames::Analytics::IAnalyticService>();
  auto& playerProfile = objectResolver.Resolve<TolvarGames::Analytics::IPlayerProfile>();

  // Created after the last resolution, so a service that throws leaves no partly filled
  // configuration behind.
  StateMachineConfiguration configuration;
  // Ownership of each state moves into the configuration. The bootstrap state receives the state
  // machine because it enters LoadLevelState itself when its sequence is done; the gameplay state
  // is given no state machine. A new state needs its own AddState here.
  configuration
      .AddState(std::make_unique<BootstrapState>(stateMachine, balanceLoader, backpackService, saveLoadService,
                                                 analyticService, playerProfile, uiService))
      .AddState(std::make_unique<LoadLevelState>(stateMachine, sceneLoader))
      .AddState(
          std::make_unique<GameplayState>(charactersFactory, uiService, gameObjectPoolService, commandAssetDataBase));
  return configuration;
}

}  // namespace GameFlow
