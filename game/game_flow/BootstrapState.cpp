#include "game/game_flow/BootstrapState.h"

#include "engine/core/Engine.h"
#include "engine/di/EntryPointScheduler.h"
#include "engine/tasks/Scheduler.h"
#include "game/analytics/IAnalyticService.h"
#include "game/foundation/state_machine/IGameStateMachine.h"
#include "game/foundation/ui/IUIService.h"
#include "game/game_data/IBalanceLoader.h"
#include "game/game_flow/LoadLevelState.h"
#include "game/game_ui/PrivacyPolicyPopup.h"
#include "game/mining/IBackpackService.h"
#include "game/save_load/ISaveLoadService.h"

namespace GameFlow {

BootstrapState::BootstrapState(TolvarSDK::GameStateMachine::Interfaces::IGameStateMachine& stateMachine,
                               GameData::IBalanceLoader& balanceLoader, Mining::IBackpackService& backpackService,
                               SaveLoad::ISaveLoadService& saveLoadService,
                               TolvarGames::Analytics::IAnalyticService& analyticService,
                               TolvarGames::Analytics::IPlayerProfile& playerProfile, Foundation::IUIService& uiService)
    : stateMachine(stateMachine),
      balanceLoader(balanceLoader),
      backpackService(backpackService),
      saveLoadService(saveLoadService),
      analyticService(analyticService),
      playerProfile(playerProfile),
      uiService(uiService) {}

void BootstrapState::Enter() {
  Run().Forget();
}

dreeve::Task<> BootstrapState::Run() {
  co_await dreeve::BindTo(lifetime);
  if (!GameUI::PrivacyPolicyPopup::PolicyAccepted()) {
    GameUI::PrivacyPolicyPopup* popup = co_await uiService.ShowPopupAsync<GameUI::PrivacyPolicyPopup>();
    co_await popup->WaitForAccepted();
  }
  co_await analyticService.Initialize(playerProfile);
  (void)co_await balanceLoader.LoadBalanceAsync();
  backpackService.InitDefaultState();
  // The load hands records only to the owners registered by then, and "PlayerEquipment" registers
  // when the global container starts its entry points at the next frame start. Every step above
  // may finish within the bootstrapper's own frame (consent given, a loader that completes at
  // once), so the load waits for those starts instead of counting on a slow step before it.
  auto& entryPoints = dreeve::Engine::Current().System<dreeve::EntryPointScheduler>();
  co_await dreeve::WaitUntil([&entryPoints] { return entryPoints.PendingCount() == 0; });
  co_await saveLoadService.LoadProgressAsync(nullptr);
  stateMachine.Enter<LoadLevelState>();
}

}  // namespace GameFlow
