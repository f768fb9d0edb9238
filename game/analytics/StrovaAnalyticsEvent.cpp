/*
 * Holds the texts of one event and writes them as JSON, with the parameters nested in their own
 * object beside the name, user id and time.
 */
#include "game/analytics/StrovaAnalyticsEvent.h"

#include <nlohmann/json.hpp>

namespace TolvarGames::Analytics {

StrovaAnalyticsEvent::StrovaAnalyticsEvent(std::string eventName, std::string userId, std::string eventTime,
                                           EventParameters value)
    : eventName(std::move(eventName)),
      userId(std::move(userId)),
      eventTime(std::move(eventTime)),
      value(std::move(value)) {}

std::string StrovaAnalyticsEvent::ToJson(bool indented) const {
  // Starting from an explicit object makes an event without parameters write {} for its value; a
  // default-made JSON value would be written as null.
  nlohmann::ordered_json members = nlohmann::ordered_json::object();
  for (const auto& [key, text] : value) members[key] = text;
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  json["event_name"] = eventName;
  json["user_id"] = userId;
  // The time is a string, so it goes out quoted and not as a JSON number.
  json["event_time"] = eventTime;
  json["value"] = std::move(members);
  // Parameters come from anywhere in the game; a stray byte must not stop the event.
  return json.dump(indented ? 2 : -1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace TolvarGames::Analytics
