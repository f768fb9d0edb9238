#pragma once

namespace Foundation {

/// Optional contract of a component on a pooled instance: told before the instance goes back.
class IPooledObject {
 public:
  virtual ~IPooledObject() = default;
  /// Called on the instance's first such component, while it is still active.
  virtual void OnReleaseToPool() = 0;
};

}  // namespace Foundation
