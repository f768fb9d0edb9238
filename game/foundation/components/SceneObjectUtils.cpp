/*
 * Resolves a scene path for the templated component lookup; a miss is logged here and still
 * returned as null.
 */
#include "game/foundation/components/SceneObjectUtils.h"

#include "engine/core/Log.h"

namespace Foundation {

dreeve::GameObject* SceneObjectUtils::FindObject(std::string_view scenePath) {
  dreeve::GameObject* go = dreeve::GameObject::Find(scenePath);
  if (go == nullptr) dreeve::Log::Error("Can't find object with path: " + std::string(scenePath));
  return go;
}

}  // namespace Foundation
