#pragma once

#include "engine/core/Lifetime.h"
#include "engine/tasks/Task.h"
#include "game/foundation/state_machine/IState.h"

namespace TolvarSDK::GameStateMachine::Interfaces {
class IGameStateMachine;
}
namespace GameData {
class IBalanceLoader;
}
namespace Mining {
class IBackpackService;
}
namespace SaveLoad {
class ISaveLoadService;
}
namespace TolvarGames::Analytics {
class IAnalyticService;
class IPlayerProfile;
}  // namespace TolvarGames::Analytics
namespace Foundation {
class IUIService;
}

namespace GameFlow {

/// The first game state: consent, analytics, balance, backpack defaults and the saved progress,
/// each step waiting for the one before, then level loading. Made once by the configuration
/// factory; the services are global single instances that outlive it. When the state goes (with
/// the global scope) in the middle of the sequence, the sequence ends as cancelled at its next
/// resumption and touches neither the state nor its services.
class BootstrapState final : public TolvarSDK::GameStateMachine::Interfaces::IState {
 public:
  BootstrapState(TolvarSDK::GameStateMachine::Interfaces::IGameStateMachine& stateMachine,
                 GameData::IBalanceLoader& balanceLoader, Mining::IBackpackService& backpackService,
                 SaveLoad::ISaveLoadService& saveLoadService, TolvarGames::Analytics::IAnalyticService& analyticService,
                 TolvarGames::Analytics::IPlayerProfile& playerProfile, Foundation::IUIService& uiService);

  /// Starts the start-up sequence and returns at its first wait. A failing step ends the
  /// sequence (logged as an unhandled error): the game then stays here with no level.
  void Enter() override;
  void Exit() override {}

 private:
  dreeve::Task<> Run();

  TolvarSDK::GameStateMachine::Interfaces::IGameStateMachine& stateMachine;
  GameData::IBalanceLoader& balanceLoader;
  Mining::IBackpackService& backpackService;
  SaveLoad::ISaveLoadService& saveLoadService;
  TolvarGames::Analytics::IAnalyticService& analyticService;
  TolvarGames::Analytics::IPlayerProfile& playerProfile;
  Foundation::IUIService& uiService;
  dreeve::Lifetime lifetime;  // last: the sequence bound to it ends before the members go
};

}  // namespace GameFlow
