#include "game/game_flow/GameplayState.h"

#include "game/contracts/ICharactersFactory.h"
#include "game/foundation/commands/ICommandAssetDataBase.h"
#include "game/foundation/pools/IInstancePoolService.h"
#include "game/foundation/ui/IUIService.h"
#include "game/game_ui/GameplayHUDScreen.h"

namespace GameFlow {

GameplayState::GameplayState(ICharactersFactory& charactersFactory, Foundation::IUIService& uiService,
                             Foundation::IInstancePoolService& gameObjectPoolService,
                             TolvarGames::Command::Assets::ICommandAssetDataBase& commandAssetDataBase)
    : charactersFactory(charactersFactory),
      uiService(uiService),
      gameObjectPoolService(gameObjectPoolService),
      commandAssetDataBase(commandAssetDataBase) {}

void GameplayState::Enter() {
  Run().Forget();
}

dreeve::Task<> GameplayState::Run() {
  co_await commandAssetDataBase.LoadAllCommandAssets();
  CreateHUD();
  PrewarmPools();
  charactersFactory.CreatePlayer();
}

void GameplayState::CreateHUD() {
  ShowHUD(uiService).Forget();
}

void GameplayState::PrewarmPools() {
  Prewarm(gameObjectPoolService).Forget();
}

// Static routines over global single instances, so nothing of the state is touched after a wait.
dreeve::Task<> GameplayState::ShowHUD(Foundation::IUIService& uiService) {
  (void)co_await uiService.ShowScreenAsync<GameUI::GameplayHUDScreen>();
}

dreeve::Task<> GameplayState::Prewarm(Foundation::IInstancePoolService& pools) {
  co_await pools.Prewarm(FIBER_POOL_KEY, PREWARM_AMOUNT);
  co_await pools.Prewarm(NON_INTERACTABLE_FIBER_POOL_KEY, PREWARM_AMOUNT);
}

}  // namespace GameFlow
