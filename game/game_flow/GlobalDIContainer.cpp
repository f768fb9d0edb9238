/*
 * Builds the table from which the game's services are made and wired to each other. Most rows name
 * a class, the constructor parameters the container has to supply and the interfaces it answers
 * to, so services meet through shared interfaces such as the progress service or the balance. Two
 * groups also do work while the table is being written: the balance group creates its store and
 * loader, and the analytics group instantiates a template through the engine's content catalog.
 * The analytics modules get their dependencies later, in a callback run when the container is
 * built.
 */
#include "game/game_flow/GlobalDIContainer.h"

#include <memory>
#include <stdexcept>

#include "engine/content/ContentCatalog.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/di/ContainerBuilder.h"
#include "engine/di/IObjectResolver.h"
#include "engine/net/HttpClient.h"
#include "engine/sdk/LocalAttributionSdk.h"
#include "engine/sdk/LocalSocialSdk.h"
#include "game/analytics/AnalyticAggregator.h"
#include "game/analytics/GUIDAsUserIdProvider.h"
#include "game/analytics/LocalAdvertisingIdClient.h"
#include "game/analytics/PlatformAdId.h"
#include "game/analytics/PlayerProfile.h"
#include "game/audio/AudioDatabase.h"
#include "game/audio/AudioService.h"
#include "game/audio/PreferencesAudioSettings.h"
#include "game/buildings/BuildingStatistics.h"
#include "game/combat/CombatRecord.h"
#include "game/foundation/commands/AddressableCommandDataBase.h"
#include "game/foundation/commands/CommandRunner.h"
#include "game/foundation/commands/ContainerCommandFactory.h"
#include "game/foundation/injection/AssetProviderService.h"
#include "game/foundation/pools/InstancePoolService.h"
#include "game/foundation/state_machine/GameStateMachine.h"
#include "game/foundation/ui/UIService.h"
#include "game/game_data/AddressableBalanceLoaderByLabel.h"
#include "game/game_data/BalanceAsset.h"
#include "game/game_flow/CharactersFactory.h"
#include "game/game_flow/GameSessionStarter.h"
#include "game/game_flow/GameStateMachineConfigurationFactory.h"
#include "game/game_flow/RestartCommand.h"
#include "game/game_flow/SceneLoader.h"
#include "game/game_flow/TimelineService.h"
#include "game/game_ui/DreeveUIFactory.h"
#include "game/game_ui/IconLoader.h"
#include "game/mining/BackpackService.h"
#include "game/mining/MaterialFactory.h"
#include "game/mining/MiningStatistics.h"
#include "game/player/EquipmentService.h"
#include "game/player/InputService.h"
#include "game/player/VirtualJoystick.h"
#include "game/save_load/DreeveSaveFilter.h"
#include "game/save_load/ForwardJsonProvider.h"
#include "game/save_load/LocalFileManagementProvider.h"
#include "game/save_load/ProgressService.h"
#include "game/save_load/SaveLoadService.h"
#include "game/treasure/ChestSpawnerService.h"
#include "game/treasure/TreasureStatistics.h"

namespace GameFlow {

using dreeve::ContainerBuilder;
using dreeve::IObjectResolver;

// A row may name an interface that a later group registers: the backpack service asks for
// `IProgressService` five groups before the save group adds it. The analytics group needs a
// current engine with a content catalog, and it can throw.
void GlobalDIContainer::Configure(ContainerBuilder& builder) {
  RegisterGameStateMachine(builder);
  RegisterBaseSystems(builder);
  RegisterAssetsProvidersAndFactories(builder);
  RegisterBalanceLoader(builder);
  RegisterAudioService(builder);
  RegisterCommandRunner(builder);
  RegisterSaveLoadServices(builder);
  RegisterAnalyticService(builder);
}

void GlobalDIContainer::RegisterGameStateMachine(ContainerBuilder& builder) {
  using namespace TolvarSDK::GameStateMachine;
  // The factory receives the resolver itself, so this row does not show which services it looks
  // up. The same goes for the other rows that take `IObjectResolver&`; check those classes before
  // removing a registration that seems to have no reader.
  builder.Register<GameStateMachineConfigurationFactory, IObjectResolver&>()
      .As<Interfaces::IGameStateMachineConfigurationFactory>();
  builder.Register<Implementation::GameStateMachine, Interfaces::IGameStateMachineConfigurationFactory&>()
      .As<Interfaces::IGameStateMachine>();
}

void GlobalDIContainer::RegisterBaseSystems(ContainerBuilder& builder) {
  // Registered under the interface and the class because both are asked for: the input service
  // takes `IVirtualJoystick&`, the UI factory the concrete `VirtualJoystick&`. They have to share
  // one joystick, or input would be read from a different one than the UI was given.
  builder.Register<Player::VirtualJoystick>().As<Player::IVirtualJoystick>().AsSelf();
  builder.Register<Player::InputService, Player::IVirtualJoystick&>().As<Player::IInputService>();
  builder.Register<Mining::BackpackService, SaveLoad::IProgressService&, GameData::IBalance&>()
      .As<Mining::IBackpackService>();
  // One instance answers to both interfaces, so whoever asks for `IHaveState` reaches the same
  // equipment service that the game uses.
  builder.RegisterEntryPoint<Player::EquipmentService, SaveLoad::IProgressService&, GameData::IBalance&>()
      .As<Player::IEquipmentService, SaveLoad::IHaveState>();
  // What the fight has done, for the program's status; the combat components add to it.
  builder.Register<Combat::CombatRecord>().AsSelf();
}

void GlobalDIContainer::RegisterAssetsProvidersAndFactories(ContainerBuilder& builder) {
  builder.Register<Foundation::InstancePoolService>().As<Foundation::IInstancePoolService>();
  builder.Register<SceneLoader>().As<ISceneLoader>();
  builder.Register<Foundation::UIService, Foundation::IUIFactory&>().As<Foundation::IUIService>();
  builder.Register<GameUI::DreeveUIFactory, IObjectResolver&, Player::VirtualJoystick&>().As<Foundation::IUIFactory>();
  builder.Register<Foundation::AssetProviderService, IObjectResolver&>().As<Foundation::IAssetProvider>();
  // Level loading and restarting are kept apart from this factory's users: the restart command,
  // the gameplay state and the material factory all ask for `ICharactersFactory`, so the player
  // one of them creates or destroys is the player the others see.
  builder.Register<CharactersFactory, IObjectResolver&, Foundation::IAssetProvider&>().As<ICharactersFactory>();
  // The trailing statistics are not the factory's own: they count the run's mining for the
  // program's summary (registered below, beside it).
  builder
      .Register<Mining::MaterialFactory, Foundation::IInstancePoolService&, GameData::IAssetBalance&,
                TolvarGames::Command::Interfaces::ICommandRunner&, ICharactersFactory&, Mining::MiningStatistics*>()
      .As<Mining::IMaterialsFactory>();
  builder.Register<Mining::MiningStatistics>();
  builder.Register<TimelineService, Foundation::IAssetProvider&>().As<ITimelineService>();
  builder
      .Register<Treasure::ChestSpawnerService, SaveLoad::IProgressService&, Foundation::IAssetProvider&,
                GameData::IAssetBalance&, ISceneLoader&>()
      .As<Treasure::IChestSpawnerService>();
  builder.Register<GameUI::IconLoader, GameData::IAssetBalance&, Foundation::IAssetProvider&>()
      .As<GameUI::IIconLoader>();
  // Counts the run's paying into buildings for the program's summary; no game code reads it.
  builder.Register<Buildings::BuildingStatistics>();
  // Not the spawner's own: what the run's digging came to, for the program's summary.
  builder.Register<Treasure::TreasureStatistics>();
}

void GlobalDIContainer::RegisterBalanceLoader(ContainerBuilder& builder) {
  // Made while configuring: the loader fills this very store, which every reader resolves.
  auto balance = std::make_unique<GameData::BalanceAsset>();
  // The loader has to be made before the store is handed over on the next line, since `*balance`
  // would dereference an empty pointer afterwards. Its reference stays good after the move,
  // because moving a `unique_ptr` passes on ownership and leaves the object where it is.
  auto loader = std::make_unique<GameData::AddressableBalanceLoaderByLabel>("Balance", *balance);
  // One store under two interfaces: the backpack reads it as `IBalance`, the material factory as
  // `IAssetBalance`, and both see what the loader puts in.
  builder.RegisterInstance(std::move(balance)).As<GameData::IAssetBalance, GameData::IBalance>();
  builder.RegisterInstance(std::move(loader)).As<GameData::IBalanceLoader>();
}

void GlobalDIContainer::RegisterAudioService(ContainerBuilder& builder) {
  builder.Register<Audio::AudioDatabase>().As<Audio::IAudioDatabase>();
  builder.Register<Audio::PreferencesAudioSettings>().As<Audio::IAudioSettings>();
  builder.Register<Audio::AudioService, Audio::IAudioDatabase&, Audio::IAudioSettings&>().As<Audio::IAudioService>();
}

void GlobalDIContainer::RegisterCommandRunner(ContainerBuilder& builder) {
  using namespace TolvarGames::Command;
  // The gameplay state awaits `LoadAllCommandAssets` on this same database, which the command
  // factory below is also given.
  builder.Register<Assets::AddressableCommandDataBase>().As<Assets::ICommandAssetDataBase>();
  builder.Register<Container::ContainerCommandFactory, IObjectResolver&, Assets::ICommandAssetDataBase&>()
      .As<Interfaces::ICommandFactory>();
  // The runner knows just the factory, and the factory holds the resolver, so commands can have
  // services injected without the runner depending on them.
  builder.Register<Implementation::CommandRunner, Interfaces::ICommandFactory&>().As<Interfaces::ICommandRunner>();
  // The HUD, below the game flow, runs the restart through its interface.
  builder.RegisterInstance(Interfaces::CommandBinding<IRestartCommand>::To<RestartCommand>());
}

void GlobalDIContainer::RegisterSaveLoadServices(ContainerBuilder& builder) {
  using namespace SaveLoad;
  // The progress service is the meeting point of play and saving: the backpack, the equipment and
  // the chest spawner take it, and so does the save service below. A second instance would split
  // what is played from what is saved.
  builder.Register<ProgressService>().As<IProgressService>();
  builder.Register<DreeveSaveFilter>().As<IFileFilter>();
  // The data type has to agree across three places: this provider, the serializer and the
  // parameters of `SaveLoadService` all use `std::string`. Another format means changing them
  // together.
  builder.Register<LocalFileManagementProvider>().As<IDataManagementProvider<std::string>>();
  // No parameter, so no balance: a saved material the balance lacks reads back and is kept.
  builder.Register<ForwardJsonProvider>().As<ISerializeProvider<std::string>>();
  builder
      .Register<SaveLoadService, IProgressService&, ISerializeProvider<std::string>&,
                IDataManagementProvider<std::string>&, IFileFilter&>()
      .As<ISaveLoadService>();
}

void GlobalDIContainer::RegisterAnalyticService(ContainerBuilder& builder) {
  using namespace TolvarGames::Analytics;
  builder.Register<GUIDAsUserIdProvider>().As<IUserIdProvider>();
  // The profile gets its user id through the provider above and goes to the session starter at the
  // end of this group.
  builder.Register<PlayerProfile, IUserIdProvider&>().As<IPlayerProfile>();
  // What the analytics modules talk to: the platform's advertising id, the HTTP back end's
  // client (its worker is joined when the container goes) and the stand-ins of the two SDKs.
  builder.Register<LocalAdvertisingIdClient>().As<IAdvertisingIdClient>();
  builder.Register<PlatformAdId, IAdvertisingIdClient&>().As<IAdIdProvider>();
  builder.Register<dreeve::HttpClient>().As<dreeve::IHttpClient>();
  builder.Register<dreeve::LocalAttributionSdk>().As<dreeve::IAttributionSdk>();
  builder.Register<dreeve::LocalSocialSdk>().As<dreeve::ISocialSdk>();

  auto& catalog = dreeve::Engine::Current().System<dreeve::ContentCatalog>();
  // Tested before anything is instantiated, so this throw leaves no object behind.
  if (!analyticServiceTemplate.RuntimeKeyIsValid())
    throw std::runtime_error("[GlobalDIContainer] \"analyticServiceTemplate\" names no template");
  dreeve::GameObject* analytics = catalog.Instantiate(analyticServiceTemplate.key);
  auto* aggregator = analytics->GetComponent<AnalyticAggregator>();
  if (aggregator == nullptr) {
    // The instance already exists at this point, so it is destroyed before the throw; otherwise a
    // rejected template would leave its object in the scene.
    dreeve::Destroy(analytics);
    throw std::runtime_error("[GlobalDIContainer] the analytics template \"" + analyticServiceTemplate.key +
                             "\" has no AnalyticAggregator");
  }
  // Done once the aggregator is known to be there, so an object that is turned down is not marked
  // to outlive scene loads.
  dreeve::DontDestroyOnLoad(analytics);
  // Passed by reference, unlike the balance store: the aggregator is a component and belongs to
  // its game object. `AsSelf` lets it be resolved by its class as well as by the interface.
  builder.RegisterInstance(*aggregator).As<IAnalyticService>().AsSelf();
  // The modules live on the analytics object and its children: they receive their SDKs and the
  // HTTP client while the container is built, before anything can initialise them.
  builder.RegisterBuildCallback([object = dreeve::Ref<dreeve::GameObject>(analytics)](IObjectResolver& resolver) {
    // The callback runs after configuring has ended, so it holds a `Ref` and asks again whether
    // the object is alive; if it has been destroyed, the injection is skipped.
    if (dreeve::GameObject* root = object.Get()) resolver.InjectGameObject(*root);
  });

  // The starter is given the aggregator registered above, as `IAnalyticService`, together with the
  // player profile.
  builder.RegisterEntryPoint<GameSessionStarter, IAnalyticService&, IPlayerProfile&>();
}

}  // namespace GameFlow
