#pragma once

#include <cstdint>
#include <functional>

namespace dreeve {

/// Wall-clock UTC time, for timestamps that leave the program (analytics, profiles). Not the
/// frame clock. Tests may replace the source.
class UtcClock {
 public:
  /// Microseconds since 1970-01-01 00:00:00 UTC.
  static std::int64_t NowMicroseconds();
  /// Milliseconds since the same epoch.
  static std::int64_t NowMilliseconds() { return NowMicroseconds() / 1000; }
  /// Replaces the source (microseconds since the epoch); an empty function restores the system clock.
  static void SetSourceForTests(std::function<std::int64_t()> source);
};

}  // namespace dreeve
