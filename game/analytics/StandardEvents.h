#pragma once

#include "game/analytics/IStandardEvents.h"

namespace TolvarGames::Analytics {

class IAnalyticService;

/// Sends the standard events through an analytics service, which must outlive it.
class StandardEvents : public IStandardEvents {
 public:
  static constexpr const char* SESSION_OPEN = "SESSION_OPEN";
  static constexpr const char* SESSION_END = "SESSION_END";

  explicit StandardEvents(IAnalyticService& analyticService) : analyticService(analyticService) {}

  void SessionOpen() override;
  void SessionEnd() override;

 private:
  IAnalyticService& analyticService;
};

}  // namespace TolvarGames::Analytics
