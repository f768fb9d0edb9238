#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/tasks/Task.h"

namespace Foundation {

/// Pools of template instances by the templates' content keys, one pool per template name, made on
/// first use. Instances out of their pool sit at the top level of their scene until released.
/// Main thread only; one global instance.
class IInstancePoolService {
 public:
  virtual ~IInstancePoolService() = default;

  /// An active instance of the template, taken from its pool (made on first use). Fails with the
  /// catalog's error for a key it cannot load. The object is valid for the call in which the
  /// task completes: keep a `Ref` to hold it.
  virtual dreeve::Task<dreeve::GameObject*> GetAsync(std::string key) = 0;
  /// Gives an instance back to the pool named by its `PoolKey`; an object without one, or of a
  /// pool that died with its scene, is left as it is. Releasing an idle instance again throws
  /// `std::logic_error`.
  virtual void Release(dreeve::GameObject* instance) = 0;
  /// Makes the template's pool and fills it with `amount` idle instances; does nothing when the
  /// pool exists already.
  virtual dreeve::Task<> Prewarm(std::string key, int amount) = 0;
};

}  // namespace Foundation
