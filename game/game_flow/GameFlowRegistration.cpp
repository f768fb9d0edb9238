/*
 * Gathers the registrations of the whole game behind one call: first the subsystems, through their
 * own functions, then the content types of the game flow, then the fields to inject. Content types
 * go into the type registry and injected fields into the injection registry, both reached through
 * the same `registries` object. The strings are the names content uses, so they have to stay
 * stable even when a C++ member is renamed.
 */
#include "game/game_flow/GameFlowRegistration.h"

#include "engine/content/Registries.h"
#include "engine/content/TypeRegistry.h"
#include "engine/di/InjectionRegistry.h"
#include "engine/di/LifetimeScope.h"
#include "engine/fx/TimelinePlayer.h"
#include "game/analytics/AnalyticsRegistration.h"
#include "game/audio/GameAudioRegistration.h"
#include "game/buildings/BuildingsRegistration.h"
#include "game/combat/CombatRegistration.h"
#include "game/contracts/ICharactersFactory.h"
#include "game/foundation/state_machine/IGameStateMachine.h"
#include "game/game_flow/GameBootstrapper.h"
#include "game/game_flow/GlobalDIContainer.h"
#include "game/game_flow/LevelDIContainer.h"
#include "game/game_flow/PlayerEnterZoneStartTimeline.h"
#include "game/game_flow/PreparePlayerToTimeline.h"
#include "game/game_flow/RestartCommand.h"
#include "game/game_flow/TimelineHelpersHandler.h"
#include "game/game_ui/GameUIRegistration.h"
#include "game/mining/MiningRegistration.h"
#include "game/player/PlayerCharacterBrain.h"
#include "game/player/PlayerCharacterMovement.h"
#include "game/save_load/SaveLoadRegistration.h"
#include "game/treasure/TreasureRegistration.h"

namespace GameFlow {

void RegisterGameFlow(dreeve::Registries& registries) {
  // When Begin returns false nothing below runs, the subsystems' registrations included.
  if (!registries.Begin("GameFlow")) return;
  Audio::RegisterGameAudio(registries);
  SaveLoad::RegisterSaveLoad(registries);
  TolvarGames::Analytics::RegisterAnalytics(registries);
  Mining::RegisterMining(registries);
  Buildings::RegisterBuildings(registries);
  Treasure::RegisterTreasure(registries);
  Combat::RegisterCombat(registries);
  GameUI::RegisterGameUI(registries);

  dreeve::TypeRegistry& registry = registries.types;
  // `diContainer` holds the template key that GameBootstrapper::Awake instantiates; left unset,
  // the start stops there with an exception.
  registry.RegisterComponent<GameBootstrapper>("GameBootstrapper").Field("diContainer", &GameBootstrapper::diContainer);
  // Base names LifetimeScope as the parent type, so only the field this class adds is listed here;
  // the level scope below does the same.
  registry.RegisterComponent<GlobalDIContainer>("GlobalDIContainer")
      .Base<dreeve::LifetimeScope>()
      .Field("analyticServiceTemplate", &GlobalDIContainer::analyticServiceTemplate);
  registry.RegisterComponent<LevelDIContainer>("LevelDIContainer")
      .Base<dreeve::LifetimeScope>()
      .Field("Player", &LevelDIContainer::Player)
      .Field("TimelineHelpersHandler", &LevelDIContainer::TimelineHelpersHandler);
  registry.RegisterComponent<PlayerEnterZoneStartTimeline>("PlayerEnterZoneStartTimeline")
      .Field("targetTimeline", &PlayerEnterZoneStartTimeline::targetTimeline)
      .Field("activationsAmount", &PlayerEnterZoneStartTimeline::activationsAmount);
  // Registered without fields: this type has nothing for content to set here.
  registry.RegisterComponent<PreparePlayerToTimeline>("PreparePlayerToTimeline");
  // Besides its two references this type exposes methods by name. A new helper method that content
  // should call by name needs its own line here, and the timeline content types repeat the list,
  // so both must be kept equal.
  registry.RegisterComponent<TimelineHelpersHandler>("TimelineHelpersHandler")
      .Field("playerMovement", &TimelineHelpersHandler::playerMovement)
      .Field("playerBrain", &TimelineHelpersHandler::playerBrain)
      .Method("WarpPlayerToPosition", &TimelineHelpersHandler::WarpPlayerToPosition)
      .Method("SetPlayerForwardDirection", &TimelineHelpersHandler::SetPlayerForwardDirection)
      .Method("MovePlayerToPointSignal", &TimelineHelpersHandler::MovePlayerToPointSignal)
      .Method("ResetPlayerDestinationOnArrive", &TimelineHelpersHandler::ResetPlayerDestinationOnArrive)
      .Method("ReenablePlayerBrainOnArrive", &TimelineHelpersHandler::ReenablePlayerBrainOnArrive)
      .Method("SetPlayerBrainEnabled", &TimelineHelpersHandler::SetPlayerBrainEnabled)
      .Method("ResetDestination", &TimelineHelpersHandler::ResetDestination);

  // The restart command gets its state machine and characters factory by field injection. A
  // further injected field has to be added here as well as declared in the class.
  dreeve::InjectionRegistry& injection = registries.Injection();
  injection.Field(&RestartCommand::gameStateMachine);
  injection.Field(&RestartCommand::charactersFactory);
}

}  // namespace GameFlow
