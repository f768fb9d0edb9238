#pragma once

#include <string_view>

namespace TolvarGames::Analytics {

class EventParameters;
class IPlayerProfile;

/// The three parameters stamped on every event when it is sent.
class EventHeader {
 public:
  static constexpr const char* USER_ID = "user_id";
  static constexpr const char* SESSION_INDEX = "session_index";
  static constexpr const char* TIMESTAMP = "event_timestamp";

  /// Adds, in this order, "user_id" (the profile's user id), "session_index" (decimal text) and
  /// "event_timestamp" (the current UTC time in microseconds since 1970, decimal text). A key
  /// already present throws `std::invalid_argument` at that add (the earlier adds stay).
  static void FillParameters(EventParameters& parameters, const IPlayerProfile& playerProfile);
  static bool IsHeaderParameter(std::string_view name);
};

}  // namespace TolvarGames::Analytics
