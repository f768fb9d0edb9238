/*
 * Holds the registrations shared by the game flow tests: one makes the injection probe usable from
 * fixture content, the other fills a container builder with the player services. The first has to
 * run before a scene that names the probe is loaded, the second before the container is built.
 */
#include "tests/game_flow/GameFlowTestSupport.h"

#include "engine/content/Registries.h"
#include "engine/content/TypeRegistry.h"
#include "engine/di/IObjectResolver.h"
#include "engine/di/InjectionRegistry.h"
#include "game/foundation/commands/AddressableCommandDataBase.h"
#include "game/foundation/commands/CommandRunner.h"
#include "game/foundation/commands/ContainerCommandFactory.h"
#include "game/foundation/injection/AssetProviderService.h"
#include "game/game_flow/CharactersFactory.h"
#include "game/game_flow/SceneLoader.h"
#include "game/player/InputService.h"
#include "game/player/VirtualJoystick.h"

namespace GameFlowTest {

void RegisterGameFlowTestTypes(dreeve::Registries& registries) {
  dreeve::TypeRegistry& registry = registries.types;
  registry.RegisterComponent<GameFlowTest::InjectionProbe>("InjectionProbe");
  dreeve::InjectionRegistry& injection = registries.Injection();
  // The probe does not implement an injection interface, so Construct is registered here for the
  // container to call.
  injection.Method(&GameFlowTest::InjectionProbe::Construct);
}

}  // namespace GameFlowTest

namespace GameFlowTest {

// The types listed after an implementation are what it is built from, and As names the interface
// it is resolved by.
void RegisterPlayerServices(dreeve::ContainerBuilder& builder, bool withSceneLoader) {
  using namespace TolvarGames::Command;
  using dreeve::IObjectResolver;
  builder.Register<Player::VirtualJoystick>().As<Player::IVirtualJoystick>().AsSelf();
  builder.Register<Player::InputService, Player::IVirtualJoystick&>().As<Player::IInputService>();
  builder.Register<Foundation::AssetProviderService, IObjectResolver&>().As<Foundation::IAssetProvider>();
  builder.Register<Assets::AddressableCommandDataBase>().As<Assets::ICommandAssetDataBase>();
  builder.Register<Container::ContainerCommandFactory, IObjectResolver&, Assets::ICommandAssetDataBase&>()
      .As<Interfaces::ICommandFactory>();
  builder.Register<Implementation::CommandRunner, Interfaces::ICommandFactory&>().As<Interfaces::ICommandRunner>();
  // The characters factory does not list the scene loader among its dependencies, so it can be
  // resolved without it.
  if (withSceneLoader) builder.Register<GameFlow::SceneLoader>().As<GameFlow::ISceneLoader>();
  builder.Register<GameFlow::CharactersFactory, IObjectResolver&, Foundation::IAssetProvider&>()
      .As<GameFlow::ICharactersFactory>();
}

}  // namespace GameFlowTest
