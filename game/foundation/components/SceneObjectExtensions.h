#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace Foundation {

/// Component lookups over an object's whole family (itself, children and parents), used by
/// validation and reset hooks. Returned pointers are valid for the current call.
class SceneObjectExtensions {
 public:
  SceneObjectExtensions() = delete;

  /// The first T on the object itself; else on it or its active children; else on it or its
  /// active parents; null when none (or when `sceneObject` is null).
  template <class T>
  static T* FindComponentInWholeObject(const dreeve::GameObject* sceneObject) {
    if (sceneObject == nullptr) return nullptr;
    if (T* own = sceneObject->GetComponent<T>()) return own;
    if (T* child = sceneObject->GetComponentInChildren<T>()) return child;
    return sceneObject->GetComponentInParent<T>();
  }
  template <class T>
  static T* FindComponentInWholeObject(const dreeve::Component* component) {
    return component != nullptr ? FindComponentInWholeObject<T>(component->gameObject()) : nullptr;
  }

  /// Every T on the object and its parents, then every T on the object and its children, without
  /// duplicates, in that order.
  template <class T>
  static std::vector<T*> GetComponentsInWholeObject(const dreeve::GameObject* sceneObject, bool includeInactive) {
    std::vector<T*> result;
    if (sceneObject == nullptr) return result;
    result = sceneObject->GetComponentsInParent<T>(includeInactive);
    for (T* found : sceneObject->GetComponentsInChildren<T>(includeInactive))
      if (std::find(result.begin(), result.end(), found) == result.end()) result.push_back(found);
    return result;
  }
  template <class T>
  static std::vector<T*> GetComponentsInWholeObject(const dreeve::Component* component, bool includeInactive) {
    return GetComponentsInWholeObject<T>(component != nullptr ? component->gameObject() : nullptr, includeInactive);
  }

  /// Fills `component` with `FindComponentInWholeObject<T>(owner)` when it is empty or refers to a
  /// destroyed object; otherwise leaves it.
  template <class T>
  static void BakeComponentIfExist(const dreeve::Component* owner, dreeve::Ref<T>& component) {
    if (component) return;
    component = FindComponentInWholeObject<T>(owner);
  }
};

}  // namespace Foundation
