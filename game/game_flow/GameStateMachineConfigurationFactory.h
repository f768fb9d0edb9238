#pragma once

#include "game/foundation/state_machine/IGameStateMachineConfigurationFactory.h"

namespace dreeve {
class IObjectResolver;
}

namespace GameFlow {

/// Makes the game's three states with their services, resolved from the global container. The
/// order of those first resolutions is part of the start-up: building the UI service creates the
/// persistent "UIRoot", building the backpack service registers "Backpack" for saving.
class GameStateMachineConfigurationFactory final
    : public TolvarSDK::GameStateMachine::Interfaces::IGameStateMachineConfigurationFactory {
 public:
  /// `objectResolver` is the global container, which outlives the factory.
  explicit GameStateMachineConfigurationFactory(dreeve::IObjectResolver& objectResolver)
      : objectResolver(objectResolver) {}

  /// Resolves, in this order, the scene loader, characters factory, UI service, balance loader,
  /// backpack, save/load service, pool service, command database, analytics and player profile,
  /// then adds the bootstrap, level-loading and gameplay states. A service that cannot be made
  /// throws the container's error.
  TolvarSDK::GameStateMachine::Implementation::StateMachineConfiguration CreateConfiguration(
      TolvarSDK::GameStateMachine::Interfaces::IGameStateMachine& stateMachine) override;

 private:
  dreeve::IObjectResolver& objectResolver;
};

}  // namespace GameFlow
