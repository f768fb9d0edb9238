#pragma once

#include <vector>

#include "engine/content/ReadContext.h"

namespace dreeve {

/// One key of an animation curve: a value at a time, with the slopes on either side.
struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

/// A curve of cubic Hermite segments between keys, as clips and authored eases use it. Before
/// the first key and after the last the curve holds their values; an empty curve is 0.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  /// Keys must be sorted by strictly increasing time.
  explicit AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {}

  /// A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);

  float Evaluate(float time) const;
  const std::vector<Keyframe>& Keys() const { return keys_; }

  /// Reads a list of keys `[{"time": 0, "value": 1, "inTangent": 0, "outTangent": 0}, ...]`.
  /// A key's omitted tangents make the curve straight towards its neighbours (a key with no
  /// neighbour on that side gets a flat tangent). Fails (through `ctx`) on an empty list, keys
  /// out of time order, unknown fields or values of the wrong kind.
  static AnimationCurve Read(const Json& keys, ReadContext& ctx);

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace dreeve
