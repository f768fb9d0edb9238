/*
 * Starts gameplay through coroutines that are launched and let go, so entering the state does not
 * wait for the command load, and what follows it runs once the load completes. The HUD and the
 * pools have routines of their own, so neither holds up the other or the player's creation.
 */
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
  co_await dreeve::BindTo(lifetime);
  co_await commandAssetDataBase.LoadAllCommandAssets();
  CreateHUD();
  PrewarmPools();
  charactersFactory.CreatePlayer();
}

void GameplayState::CreateHUD() {
  ShowHUD().Forget();
}

void GameplayState::PrewarmPools() {
  Prewarm().Forget();
}

// Bound to the state: the services it reaches were made before it and go after it.
dreeve::Task<> GameplayState::ShowHUD() {
  co_await dreeve::BindTo(lifetime);
  (void)co_await uiService.ShowScreenAsync<GameUI::GameplayHUDScreen>();
}

dreeve::Task<> GameplayState::Prewarm() {
  co_await dreeve::BindTo(lifetime);
  // The pools are filled one after the other: the second request for 20 is made once the first has
  // completed, and not at all if the first throws or the state goes meanwhile.
  co_await gameObjectPoolService.Prewarm(FIBER_POOL_KEY, PREWARM_AMOUNT);
  co_await gameObjectPoolService.Prewarm(NON_INTERACTABLE_FIBER_POOL_KEY, PREWARM_AMOUNT);
}

}  // namespace GameFlow
