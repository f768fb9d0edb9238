#pragma once

#include <string>

#include "engine/core/Math.h"

namespace GameFlow {

/// Places cut-scene objects from templates. A global service. Main thread only.
class ITimelineService {
 public:
  virtual ~ITimelineService() = default;

  /// Returns at once; later instantiates the template under `timelineKey` at `position` and then
  /// gives it `rotation`. The instance is neither injected nor remembered.
  virtual void StartTimeline(std::string timelineKey, dreeve::Vector3 position, dreeve::Quaternion rotation) = 0;
};

}  // namespace GameFlow
