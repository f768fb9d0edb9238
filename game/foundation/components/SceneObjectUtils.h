#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace Foundation {

/// Lookups of components over the active scene. Returned pointers are valid for the current call.
class SceneObjectUtils {
 public:
  SceneObjectUtils() = delete;

  /// Appends (without clearing `result`) every T on each root of the active scene and its
  /// descendants, roots in scene order, depth first; inactive objects only when `includeInactive`.
  template <class T>
  static void FindAllComponentsInActiveScene(std::vector<T*>& result, bool includeInactive) {
    for (dreeve::GameObject* root : dreeve::Engine::Current().ActiveScene().RootObjects()) {
      auto found = root->GetComponentsInChildren<T>(includeInactive);
      result.insert(result.end(), found.begin(), found.end());
    }
  }

  /// The first T on the active object named `scenePath` (a name or a "/"-path from a root), or
  /// null. When no such object exists, logs "Can't find object with path: <scenePath>".
  template <class T>
  static T* GetComponentFromObjectInScene(std::string_view scenePath) {
    dreeve::GameObject* go = FindObject(scenePath);
    return go != nullptr ? go->GetComponent<T>() : nullptr;
  }

 private:
  static dreeve::GameObject* FindObject(std::string_view scenePath);
};

}  // namespace Foundation
