#pragma once

namespace Foundation {

/// Told when its object's collider leaves an `OverlapEvents` sphere.
class IOverlapExit {
 public:
  virtual ~IOverlapExit() = default;
  /// Called during the sensor's update, in the first frame the collider is no longer hit.
  virtual void OnExit() = 0;
};

}  // namespace Foundation
