/*
 * Stamps user, session and time onto an event's map and recognises those three keys.
 */
#include "game/analytics/EventHeader.h"

#include <string>

#include "game/analytics/DateTimeExtensions.h"
#include "game/analytics/EventParameters.h"
#include "game/analytics/IPlayerProfile.h"

namespace TolvarGames::Analytics {

void EventHeader::FillParameters(EventParameters& parameters, const IPlayerProfile& playerProfile) {
  parameters.Add(USER_ID, playerProfile.UserId());
  parameters.Add(SESSION_INDEX, std::to_string(playerProfile.SessionIndex()));
  // The clock is read at sending, so an event that waited in the queue carries its flush time.
  parameters.Add(TIMESTAMP, std::to_string(DateTimeExtensions::UtcMicroSeconds()));
}

bool EventHeader::IsHeaderParameter(std::string_view name) {
  return name == USER_ID || name == SESSION_INDEX || name == TIMESTAMP;
}

}  // namespace TolvarGames::Analytics
