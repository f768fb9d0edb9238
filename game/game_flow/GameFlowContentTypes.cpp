/*
 * Binds the content names of the bootstrapper and the two scopes to their classes and members.
 * RegisterGameFlow lists the same three types, so a changed name or field has to be changed in
 * both places.
 */
#include "engine/content/TypeRegistry.h"
#include "engine/di/LifetimeScope.h"
#include "game/game_flow/GameBootstrapper.h"
#include "game/game_flow/GlobalDIContainer.h"
#include "game/game_flow/LevelDIContainer.h"
#include "game/game_flow/TimelineHelpersHandler.h"
#include "game/player/PlayerCharacterBrain.h"

DREEVE_CONTENT_TYPES(GameFlowScopes) {
  using namespace GameFlow;
  registry.RegisterComponent<GameBootstrapper>("GameBootstrapper").Field("diContainer", &GameBootstrapper::diContainer);
  registry.RegisterComponent<GlobalDIContainer>("GlobalDIContainer")
      .Base<dreeve::LifetimeScope>()
      .Field("analyticServiceTemplate", &GlobalDIContainer::analyticServiceTemplate);
  // CharactersFactory takes the level's player from the `Player` field bound here.
  registry.RegisterComponent<LevelDIContainer>("LevelDIContainer")
      .Base<dreeve::LifetimeScope>()
      .Field("Player", &LevelDIContainer::Player)
      .Field("TimelineHelpersHandler", &LevelDIContainer::TimelineHelpersHandler);
}
