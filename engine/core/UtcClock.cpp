#include "engine/core/UtcClock.h"

#include <chrono>

namespace dreeve {

namespace {
std::function<std::int64_t()>& Source() {
  static std::function<std::int64_t()> source;
  return source;
}
}  // namespace

std::int64_t UtcClock::NowMicroseconds() {
  if (auto& s = Source()) return s();
  // system_clock measures Unix time (UTC, leap seconds not counted) on every supported platform.
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::microseconds>(now).count();
}

void UtcClock::SetSourceForTests(std::function<std::int64_t()> source) {
  Source() = std::move(source);
}

}  // namespace dreeve
