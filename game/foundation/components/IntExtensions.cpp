#include "game/foundation/components/IntExtensions.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace Foundation {
namespace {

// Rounds like the 3-digit banker's rounding the texts were tuned with: scale, round half to even
// in double precision, scale back.
double RoundTo3Decimals(double value) {
  constexpr double kPower = 1000.0;
  return std::nearbyint(value * kPower) / kPower;
}

std::string Shortest(double value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (ec != std::errc()) return std::to_string(value);
  return std::string(buffer, end);
}

std::string WithSuffix(int val, float divider, const char* suffix) {
  // The division is done in single precision on purpose: 999999999 becomes 1e9 first ("1000M").
  const float q = static_cast<float>(val) / divider;
  return Shortest(RoundTo3Decimals(static_cast<double>(q))) + suffix;
}

}  // namespace

std::string IntExtensions::FormatAmount(int val) {
  if (val < 1000) return std::to_string(val);
  if (val < 1000000) return WithSuffix(val, 1000.0f, "K");
  if (val < 1000000000) return WithSuffix(val, 1000000.0f, "M");
  return WithSuffix(val, 1000000000.0f, "B");
}

}  // namespace Foundation
