#pragma once

#include <string>

#include "game/analytics/EventParameters.h"

namespace TolvarGames::Analytics {

/// The record the HTTP back end receives for one event, read-only after construction. Its JSON
/// has four members in this order: "event_name", "user_id", "event_time" (microseconds since
/// 1970-01-01 00:00:00 UTC as decimal text) and "value" (an object of text members in the order
/// of the map).
class StrovaAnalyticsEvent {
 public:
  StrovaAnalyticsEvent(std::string eventName, std::string userId, std::string eventTime, EventParameters value);

  const std::string& EventName() const { return eventName; }
  const std::string& UserId() const { return userId; }
  const std::string& EventTime() const { return eventTime; }
  const EventParameters& Value() const { return value; }

  /// The JSON text: indented by two spaces per level when `indented` (a development build),
  /// else without any whitespace. Text that is not valid UTF-8 is written with replacement
  /// characters. Does not throw for any content.
  std::string ToJson(bool indented) const;

 private:
  std::string eventName;
  std::string userId;
  std::string eventTime;
  EventParameters value;
};

}  // namespace TolvarGames::Analytics
