/*
 * Draws every number from one process-wide Mersenne Twister, so each call advances a shared
 * sequence and the order of calls decides the results. Integers, circles, spheres and rotations
 * build on a 53-bit fraction below 1, while the float range uses a single raw draw.
 */
#include "engine/core/Random.h"

#include <cmath>
#include <random>

namespace dreeve {
namespace {

std::mt19937& Source() {
  static std::mt19937 source(0x5eed1234u);
  return source;
}

// Own mapping from raw bits, so that a seed gives the same numbers with any standard library.
double Unit53() {
  // The top 27 and 26 bits of two draws join as a * 2^26 + b, a 53-bit integer, which a double
  // holds exactly.
  const std::uint64_t a = Source()() >> 5, b = Source()() >> 6;
  return (static_cast<double>(a) * 67108864.0 + static_cast<double>(b)) / 9007199254740992.0;  // [0, 1)
}

}  // namespace

void Random::InitState(std::uint32_t seed) { Source().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widening before the subtraction keeps the full int range from overflowing.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  const std::uint64_t r = static_cast<std::uint64_t>(Unit53() * static_cast<double>(span));
  // Range(3, 7) has span 4, so a fraction of 0.6 gives 2 and returns 5; the min catches a product
  // rounded up to the span.
  return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(std::min(r, span - 1)));
}

float Random::Range(float minInclusive, float maxInclusive) {
  // Source()() / max is in [0, 1] with both ends reachable.
  const double u = static_cast<double>(Source()()) / 4294967295.0;
  return static_cast<float>(minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * u);
}

float Random::value() { return Range(0.f, 1.f); }

Vector2 Random::insideUnitCircle() {
  const double angle = Unit53() * 2.0 * M_PI;
  // The square root spreads points evenly by area; a plain fraction would crowd them at the
  // centre.
  const double r = std::sqrt(Unit53());
  return {static_cast<float>(r * std::cos(angle)), static_cast<float>(r * std::sin(angle))};
}

Vector3 Random::onUnitSphere() {
  const double z = Unit53() * 2.0 - 1.0;
  const double angle = Unit53() * 2.0 * M_PI;
  const double r = std::sqrt(std::max(0.0, 1.0 - z * z));
  return {static_cast<float>(r * std::cos(angle)), static_cast<float>(r * std::sin(angle)), static_cast<float>(z)};
}

// The cube root does the same by volume.
Vector3 Random::insideUnitSphere() { return onUnitSphere() * static_cast<float>(std::cbrt(Unit53())); }

Quaternion Random::rotation() {
  // Shoemake's uniform quaternion.
  const double u1 = Unit53(), u2 = Unit53() * 2.0 * M_PI, u3 = Unit53() * 2.0 * M_PI;
  const double a = std::sqrt(1.0 - u1), b = std::sqrt(u1);
  return Math::Normalize(Quaternion(static_cast<float>(a * std::sin(u2)), static_cast<float>(a * std::cos(u2)),
                                    static_cast<float>(b * std::sin(u3)), static_cast<float>(b * std::cos(u3))));
}

}  // namespace dreeve
