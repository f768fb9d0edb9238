/*
 * Derives ids from where an object sits instead of drawing random ones, so regenerating gives the
 * same text until the object is reordered or the scene renamed.
 */
#include "game/tiles/TileId.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace TolvarGames::TileMapSystem {

// Sibling index 2 gives "Tile_2"; inserting a tile before it changes the id at the next
// regeneration.
std::string TileId::GenerateId() const {
  return "Tile_" + std::to_string(transform()->GetSiblingIndex());
}

std::string TileMapId::GenerateId() const {
  const dreeve::Scene* scene = gameObject()->scene();
  return "TileMap_" + (scene != nullptr ? scene->Name() : std::string());
}

void TileId::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<TileId>("TileId").Field("id", &TileId::id).Method("ReGenerateId", &TileId::ReGenerateId);
}

void TileMapId::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<TileMapId>("TileMapId")
      .Field("id", &TileMapId::id)
      .Method("ReGenerateId", &TileMapId::ReGenerateId);
}

}  // namespace TolvarGames::TileMapSystem
