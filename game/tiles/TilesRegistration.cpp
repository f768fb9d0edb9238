/*
 * Registers the tile components with the content type registry and, for the two classes that take
 * injected services, with the injection registry. RegisterTiles is the single entry point and
 * pulls in the buildings module that the tile components build on. A new tile component needs its
 * own line here to be registered along with the rest.
 */
#include "game/tiles/TilesRegistration.h"

#include "engine/content/Registries.h"
#include "engine/content/TypeRegistry.h"
#include "engine/di/InjectionRegistry.h"
#include "game/buildings/BuildingsRegistration.h"
#include "game/tiles/CloudsView.h"
#include "game/tiles/FogView.h"
#include "game/tiles/Tile.h"
#include "game/tiles/TileHardLock.h"
#include "game/tiles/TileId.h"
#include "game/tiles/TileInfluenceHandler.h"
#include "game/tiles/TileInteractableObjects.h"
#include "game/tiles/TileMap.h"
#include "game/tiles/TileMapEditor.h"
#include "game/tiles/TileMapStateDebugger.h"
#include "game/tiles/TileStateApi.h"
#include "game/tiles/TileVisualStateHandler.h"
#include "game/tiles/TilesIdValidator.h"

namespace Tiles {

void RegisterTiles(dreeve::Registries& registries) {
  // A false answer from Begin ends the call before any type is registered, which keeps this list
  // from being run again.
  if (!registries.Begin("Tiles")) return;
  // TileStateApi has fields that refer to the buildings' storage and price components, so that
  // module is registered first.
  Buildings::RegisterBuildings(registries);

  using namespace TolvarGames::TileMapSystem;
  dreeve::TypeRegistry& registry = registries.types;
  TileId::RegisterContentTypes(registry);
  TileMapId::RegisterContentTypes(registry);
  // The provider base goes in ahead of TileStateApi, which names it as its base when it registers.
  TileStateProvider::RegisterContentTypes(registry);
  Tile::RegisterContentTypes(registry);
  FogView::RegisterContentTypes(registry);
  TileMap::RegisterContentTypes(registry);
  TileMapStateDebugger::RegisterContentTypes(registry);
  TileMapEditor::RegisterContentTypes(registry);
  RegisterIdValidators(registry);
  TileStateApi::RegisterContentTypes(registry);
  TileHardLock::RegisterContentTypes(registry);
  TileInteractableObjects::RegisterContentTypes(registry);
  TileVisualStateHandler::RegisterContentTypes(registry);
  TileInfluenceHandler::RegisterContentTypes(registry);
  CloudsView::RegisterContentTypes(registry);

  dreeve::InjectionRegistry& injection = registries.Injection();
  // Covers the statistics pointer, which TileStateApi checks for null before recording an opening.
  TileStateApi::RegisterInjection(injection);
  CloudsView::RegisterInjection(injection);
}

}  // namespace Tiles
