#pragma once

#include "engine/core/Lifetime.h"
#include "engine/tasks/Task.h"
#include "game/foundation/state_machine/IState.h"

namespace Foundation {
class IUIService;
class IInstancePoolService;
}  // namespace Foundation
namespace TolvarGames::Command::Assets {
class ICommandAssetDataBase;
}

namespace GameFlow {

class ICharactersFactory;

/// Gameplay: loads the command assets, then asks for the HUD and the pool prewarm (neither
/// awaited) and takes over the level's player, all in the frame the command load finished.
/// Entered again after each restart. Made once; its services outlive it. Its routines are bound to
/// it: when it goes (with the global scope) they end as cancelled at their next resumption.
class GameplayState final : public TolvarSDK::GameStateMachine::Interfaces::IState {
 public:
  static constexpr const char* FIBER_POOL_KEY = "Fiber";
  static constexpr const char* NON_INTERACTABLE_FIBER_POOL_KEY = "NonInteractableFiber";
  static constexpr int PREWARM_AMOUNT = 20;

  GameplayState(ICharactersFactory& charactersFactory, Foundation::IUIService& uiService,
                Foundation::IInstancePoolService& gameObjectPoolService,
                TolvarGames::Command::Assets::ICommandAssetDataBase& commandAssetDataBase);

  /// Starts the gameplay sequence; a failed command load ends it before the HUD, the prewarm
  /// and the player (logged as an unhandled error).
  void Enter() override;
  void Exit() override {}

 private:
  dreeve::Task<> Run();
  void CreateHUD();
  void PrewarmPools();
  dreeve::Task<> ShowHUD();
  dreeve::Task<> Prewarm();

  ICharactersFactory& charactersFactory;
  Foundation::IUIService& uiService;
  Foundation::IInstancePoolService& gameObjectPoolService;
  TolvarGames::Command::Assets::ICommandAssetDataBase& commandAssetDataBase;
  dreeve::Lifetime lifetime;  // last: the routines bound to it end before the members go
};

}  // namespace GameFlow
