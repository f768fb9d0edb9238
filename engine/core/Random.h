#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace dreeve {

/// The engine's one random source (main thread). Seed it with `InitState` for reproducible runs.
class Random {
 public:
  static void InitState(std::uint32_t seed);
  /// Integer in [minInclusive, maxExclusive); returns `minInclusive` when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  /// Float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  /// Float in [0, 1].
  static float value();
  static Vector2 insideUnitCircle();
  static Vector3 insideUnitSphere();
  static Vector3 onUnitSphere();
  /// A uniformly distributed rotation.
  static Quaternion rotation();
};

}  // namespace dreeve
