#pragma once

#include <memory>
#include <string>

#include "engine/tasks/Task.h"
#include "game/analytics/EventParameters.h"

namespace TolvarGames::Analytics {

class IPlayerProfile;

/// One analytics destination (a back end, an SDK), or the aggregator that fans out to them.
/// Main thread only.
class IAnalyticModule {
 public:
  virtual ~IAnalyticModule() = default;

  /// True once `Initialize` succeeded.
  virtual bool IsInitialized() const = 0;
  /// Prepares the module for this launch. The profile outlives the module (a global service).
  /// A failure ends the task faulted and leaves the module uninitialised.
  virtual dreeve::Task<> Initialize(IPlayerProfile& playerProfile) = 0;
  /// Delivers one event. `parameters` may be null (no parameters); the same map object may be
  /// handed on or kept, so a receiver that changes it affects the others.
  virtual void SendCustomEvent(const std::string& eventName, std::shared_ptr<EventParameters> parameters) = 0;
};

}  // namespace TolvarGames::Analytics
