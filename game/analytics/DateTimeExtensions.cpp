/*
 * Turns a given time point, or the engine clock's current time, into whole micro- or milliseconds.
 */
#include "game/analytics/DateTimeExtensions.h"

#include "engine/core/UtcClock.h"

namespace TolvarGames::Analytics {

namespace {
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
}

// Two truncating steps: 12,345 ns after the epoch is 123 ticks, then 12 microseconds. Before the
// epoch, -1,500 ns is -15 ticks and gives -1, not -2.
std::int64_t DateTimeExtensions::ToMicroSeconds(std::chrono::system_clock::time_point time) {
  // duration_cast truncates toward zero, as integer division does.
  return std::chrono::duration_cast<Ticks>(time.time_since_epoch()).count() / TICKS_PER_MICRO_SECONDS;
}

std::int64_t DateTimeExtensions::ToMilliSeconds(std::chrono::system_clock::time_point time) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

std::int64_t DateTimeExtensions::UtcMicroSeconds() {
  return dreeve::UtcClock::NowMicroseconds();
}

std::int64_t DateTimeExtensions::UtcMilliSeconds() {
  return dreeve::UtcClock::NowMilliseconds();
}

}  // namespace TolvarGames::Analytics
