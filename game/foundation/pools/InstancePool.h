#pragma once

#include <string>
#include <vector>

#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace Foundation {

/// The pool of one template: idle instances parked, inactive, under a root object
/// "ObjectPool_<template name>" made in the scene active when the pool was made, and reused last
/// in, first out. The scene owns the root and the idle instances; the pool holds handles, so an
/// instance destroyed by others is never handed out or parked. A pool whose root is gone is dead.
class InstancePool {
 public:
  /// `poolTemplate` is a loaded template the pool keeps loaded; `capacity` is a size hint.
  InstancePool(std::string key, dreeve::Template& poolTemplate, int capacity, int maxSize);

  const std::string& Key() const { return key; }
  /// False once the root object was destroyed (its scene was unloaded).
  bool IsAlive() const { return static_cast<bool>(root); }
  dreeve::GameObject* Root() const { return root.Get(); }
  int CountInactive() const;

  /// The most recently returned idle instance, or a new one; detached from any parent and active.
  /// Throws the catalog's `ContentError` when the template cannot be instantiated.
  dreeve::GameObject* Get();
  /// Tells its first `IPooledObject`, then returns it (see `Return`).
  void Release(dreeve::GameObject& instance);
  /// Parks the instance under the root, inactive; destroys it instead when `maxSize` instances are
  /// idle already. Throws `std::logic_error` when it is idle in this pool already.
  void Return(dreeve::GameObject& instance);

 private:
  dreeve::GameObject* Create();

  std::vector<dreeve::Ref<dreeve::GameObject>> idle;
  int maxSize;
  std::string key;
  dreeve::Ref<dreeve::Template> poolTemplate;
  dreeve::Ref<dreeve::GameObject> root;
};

}  // namespace Foundation
