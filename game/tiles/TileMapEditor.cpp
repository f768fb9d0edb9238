/*
 * Bakes a tile map as one fixed sequence. The map first gathers and renumbers its tiles, then the
 * bakable parts under the tiles root are handed a shared parent for free objects, validation
 * judges the outcome, and the fog cells are relinked last. The map is looked up on the editor's
 * own object, so without one the bake and fog steps do nothing.
 */
#include "game/tiles/TileMapEditor.h"

#include <vector>

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/tiles/IBakableTile.h"
#include "game/tiles/IValidatable.h"

namespace TolvarGames::TileMapSystem {

void TileMapEditor::Bake() {
  BakeWithLog();
  // The verdict is not used here: a failed validation leaves its error lines, and the fogs are
  // still rebaked.
  if (validateAfterBake) Validate();
  BakeFogs();
}

void TileMapEditor::BakeWithLog() {
  TileMap* map = GetComponent<TileMap>();
  if (map == nullptr) return;
  map->Bake();
  BakeTiles(*map);
  dreeve::Log::Info("[TileMap] Baking: Done", this);
}

void TileMapEditor::BakeTiles(TileMap& tileMap) {
  dreeve::GameObject* freeObjectsRoot = GetOrCreateChild(FREE_OBJECTS_NAME, tileMap);
  for (Interfaces::IBakableTile* part :
       tileMap.TilesRoot()->gameObject()->GetComponentsInChildren<Interfaces::IBakableTile>(false))
    part->Bake(freeObjectsRoot);
  // A root that no part filled is removed at once, so a bake without free objects leaves no empty
  // child behind.
  if (freeObjectsRoot->transform()->childCount() == 0) dreeve::DestroyImmediate(freeObjectsRoot);
}

dreeve::GameObject* TileMapEditor::GetOrCreateChild(const std::string& childName, TileMap& tileMap) {
  dreeve::Transform* mapTransform = tileMap.transform();
  // Reusing the child left by an earlier bake keeps repeated bakes from piling up roots of the
  // same name.
  for (int i = 0; i < mapTransform->childCount(); ++i)
    if (dreeve::Transform* child = mapTransform->GetChild(i); child->gameObject()->Name() == childName)
      return child->gameObject();
  dreeve::GameObject* made = dreeve::GameObject::Create(childName);
  made->transform()->SetParent(mapTransform, true);
  return made;
}

void TileMapEditor::BakeFogs() {
  if (TileMap* map = GetComponent<TileMap>()) map->RebakeFogs();
}

bool TileMapEditor::Validate() {
  bool valid = true;
  // The call stands left of &&, so every validator runs and logs its findings; with valid first,
  // one failure would short-circuit the rest.
  for (Interfaces::IValidatable* validatable : gameObject()->GetComponentsInChildren<Interfaces::IValidatable>(true))
    valid = validatable->ValidateWithLog() && valid;
  if (valid)
    dreeve::Log::Info("[TileMap] Validation: Success!", this);
  else
    dreeve::Log::Error("[TileMap] Invalid TileMap! Please fix issues", this);
  return valid;
}

void TileMapEditor::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<TileMapEditor>("TileMapEditor")
      .Field("validateAfterBake", &TileMapEditor::validateAfterBake)
      .Method("Bake", &TileMapEditor::Bake);
}

}  // namespace TolvarGames::TileMapSystem
