#pragma once

#include <chrono>
#include <cstdint>

namespace TolvarGames::Analytics {

/// Analytics time values: counts since 1970-01-01 00:00:00 UTC. The current time comes from the
/// engine's `UtcClock` (which tests may replace).
class DateTimeExtensions {
 public:
  /// Ticks of 100 ns in a microsecond.
  static constexpr std::int64_t TICKS_PER_MICRO_SECONDS = 10;

  /// Whole 100 ns ticks since the epoch divided by 10, the remainder dropped.
  static std::int64_t ToMicroSeconds(std::chrono::system_clock::time_point time);
  /// Milliseconds since the epoch, truncated toward zero.
  static std::int64_t ToMilliSeconds(std::chrono::system_clock::time_point time);
  static std::int64_t UtcMicroSeconds();
  static std::int64_t UtcMilliSeconds();
};

}  // namespace TolvarGames::Analytics
