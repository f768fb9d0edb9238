/*
 * Starts the game in one pass: instantiate the global scope's template, check that it can be used,
 * resolve the state machine from its container and enter the first state. Each check throws, so a
 * later step can rely on the earlier ones.
 */
#include "game/game_flow/GameBootstrapper.h"

#include <stdexcept>

#include "engine/content/ContentCatalog.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "game/foundation/state_machine/IGameStateMachine.h"
#include "game/game_flow/BootstrapState.h"
#include "game/game_flow/GlobalDIContainer.h"

namespace GameFlow {

void GameBootstrapper::Awake() {
  auto& catalog = dreeve::Engine::Current().System<dreeve::ContentCatalog>();
  // Tested before the key is used, so that an unset field gets a message naming the field.
  if (!diContainer.RuntimeKeyIsValid())
    throw std::runtime_error("[GameBootstrapper] \"diContainer\" names no template of the global scope");
  dreeve::GameObject* scopeObject = catalog.Instantiate(diContainer.key);
  dreeve::DontDestroyOnLoad(scopeObject);
  auto* scope = scopeObject->GetComponent<GlobalDIContainer>();
  // Must come before the IsBuilt test, which goes through this pointer.
  if (scope == nullptr)
    throw std::runtime_error("[GameBootstrapper] the template \"" + diContainer.key + "\" has no GlobalDIContainer");
  // The template builds at once; when its build failed the scope has logged why.
  if (!scope->IsBuilt())
    throw std::runtime_error("[GameBootstrapper] the global scope \"" + diContainer.key + "\" could not be built");
  // Resolving is possible only now that the container is known to be built.
  auto& stateMachine = scope->GetContainer().Resolve<TolvarSDK::GameStateMachine::Interfaces::IGameStateMachine>();
  stateMachine.Enter<BootstrapState>();
}

}  // namespace GameFlow
