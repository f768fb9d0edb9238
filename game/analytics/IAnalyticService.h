#pragma once

#include "game/analytics/IAnalyticModule.h"
#include "game/analytics/IStandardEvents.h"

namespace TolvarGames::Analytics {

/// The game's analytics service: queues events until it is initialised (once per launch, with the
/// player profile), then stamps each with the header and hands it to its modules.
class IAnalyticService : public IAnalyticModule {
 public:
  /// The standard events, sent through this service; the same object on every call, living as
  /// long as the service.
  virtual IStandardEvents& StandardEvents() = 0;
};

}  // namespace TolvarGames::Analytics
