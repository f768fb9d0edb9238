#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace SaveLoad {

/// A calendar date-time as save files hold it: 100-nanosecond ticks since 0001-01-01T00:00:00 of
/// its own clock, and its kind. Written as ISO 8601 with up to seven fraction digits (trailing
/// zeros dropped) and the designator of its kind: "Z" for UTC, "+hh:mm" for local, none otherwise.
struct SavedDateTime {
  enum class Kind { Unspecified, Utc, Local };

  std::int64_t ticks = 0;
  Kind kind = Kind::Unspecified;
  int offsetMinutes = 0;  ///< local only: the offset from UTC

  static SavedDateTime FromParts(int year, int month, int day, int hour, int minute, int second,
                                 std::int64_t fractionTicks = 0, Kind kind = Kind::Unspecified, int offsetMinutes = 0);

  std::string ToIsoString() const;
  /// Nothing when the text is not such a date-time.
  static std::optional<SavedDateTime> Parse(std::string_view text);

  bool operator==(const SavedDateTime&) const = default;
};

}  // namespace SaveLoad
