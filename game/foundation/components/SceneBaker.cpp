/*
 * Gathers the active bakeable components of the scene before the first Bake runs, so components a
 * Bake adds are not visited.
 */
#include "game/foundation/components/SceneBaker.h"

#include <vector>

#include "game/foundation/components/IBakable.h"
#include "game/foundation/components/SceneObjectUtils.h"

namespace Foundation {

void SceneBaker::BakeScene() {
  std::vector<IBakable*> bakables;
  SceneObjectUtils::FindAllComponentsInActiveScene(bakables, false);
  for (IBakable* bakable : bakables) bakable->Bake();
}

}  // namespace Foundation
