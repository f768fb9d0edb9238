#pragma once

#include <string>

#include "engine/tasks/Task.h"
#include "game/game_flow/ITimelineService.h"

namespace Foundation {
class IAssetProvider;
}

namespace GameFlow {

/// Instantiates cut-scene templates through the asset provider, fire and forget. A global single
/// instance; the provider must outlive it.
class TimelineService final : public ITimelineService {
 public:
  explicit TimelineService(Foundation::IAssetProvider& assetProvider);

  /// See `ITimelineService`. A failed instantiation (unknown key, bad template) ends the
  /// sequence with the error in the log; no rotation is set.
  void StartTimeline(std::string timelineKey, dreeve::Vector3 position, dreeve::Quaternion rotation) override;

 private:
  static dreeve::Task<> Place(Foundation::IAssetProvider& assetProvider, std::string timelineKey,
                              dreeve::Vector3 position, dreeve::Quaternion rotation);

  Foundation::IAssetProvider& assetProvider;
};

}  // namespace GameFlow
