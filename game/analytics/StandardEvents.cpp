/*
 * Sends both session events through the service with a null parameter pointer, so neither brings
 * parameters of its own.
 */
#include "game/analytics/StandardEvents.h"

#include "game/analytics/IAnalyticService.h"

namespace TolvarGames::Analytics {

void StandardEvents::SessionOpen() {
  analyticService.SendCustomEvent(SESSION_OPEN, nullptr);
}

void StandardEvents::SessionEnd() {
  analyticService.SendCustomEvent(SESSION_END, nullptr);
}

}  // namespace TolvarGames::Analytics
