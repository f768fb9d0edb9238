/*
 * Evaluates keyed curves and reads them from JSON. Both rest on strictly increasing key times: the
 * search for a segment and the division by its length need them, and `Read` rejects a list that
 * breaks the order.
 */
#include "engine/anim/AnimationCurve.h"

#include "engine/content/TypeRegistry.h"  // ReadContext::Read is defined there

#include <optional>

namespace dreeve {

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Equal times would divide by zero. With slope 0 the result is a step: v0 up to t0, v1 after it.
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.f;
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // The search ends inside the list, because times at or past the last key have returned above.
  std::size_t i = 1;
  while (keys_[i].time < time) ++i;
  const Keyframe& a = keys_[i - 1];
  const Keyframe& b = keys_[i];
  const float dt = b.time - a.time;
  const float t = (time - a.time) / dt;
  const float t2 = t * t, t3 = t2 * t;
  // Hermite weights for t in 0..1. Tangents are slopes per unit of time, hence the factor `dt`.
  // Keys (0, 0) and (2, 4) with slopes 2 give 0.5 + 2 - 0.5 = 2 at time 1.
  const float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

AnimationCurve AnimationCurve::Read(const Json& keys, ReadContext& ctx) {
  if (!keys.is_array()) ctx.Fail("expected a list of keys, got " + ReadContext::KindOf(keys));
  if (keys.empty()) ctx.Fail("a curve needs at least one key");
  struct Raw {
    Keyframe key;
    // Optional, so that a written tangent of 0 stays distinct from an omitted one.
    std::optional<float> in, out;
  };
  std::vector<Raw> raw(keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    auto scope = ctx.Enter(i);
    const Json& k = keys[i];
    ctx.RequireObject(k);
    ctx.CheckKeys(k, {"time", "value", "inTangent", "outTangent"});
    {
      const Json& sValue = ctx.Require(k, "time");
      auto s = ctx.Enter("time");
      ctx.Read(sValue, raw[i].key.time);
    }
    {
      const Json& sValue = ctx.Require(k, "value");
      auto s = ctx.Enter("value");
      ctx.Read(sValue, raw[i].key.value);
    }
    float tangent = 0;
    if (ctx.ReadOptional(k, "inTangent", tangent)) raw[i].in = tangent;
    if (ctx.ReadOptional(k, "outTangent", tangent)) raw[i].out = tangent;
    if (i > 0 && raw[i].key.time <= raw[i - 1].key.time) {
      auto s = ctx.Enter("time");
      ctx.Fail("keys must be in increasing time order");
    }
  }
  // A second pass, since an omitted out tangent needs the next key. For (0, 0), (1, 2), (3, 2) the
  // middle key gets 2 in and 0 out.
  std::vector<Keyframe> out;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    Keyframe k = raw[i].key;
    auto slope = [&](std::size_t a, std::size_t b) {
      return (raw[b].key.value - raw[a].key.value) / (raw[b].key.time - raw[a].key.time);
    };
    k.inTangent = raw[i].in ? *raw[i].in : (i > 0 ? slope(i - 1, i) : 0.f);
    k.outTangent = raw[i].out ? *raw[i].out : (i + 1 < raw.size() ? slope(i, i + 1) : 0.f);
    out.push_back(k);
  }
  return AnimationCurve(std::move(out));
}

}  // namespace dreeve
