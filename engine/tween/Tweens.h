#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/Math.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace dreeve {

/// Entry points of the tween library on the current engine's `TweenManager`. Tweens start
/// playing at once; their start value is taken at their first update (or when a sequence first
/// reaches them), so settings made right after creation apply.
class Tweens {
 public:
  /// A tween of any value from what `getter` answers at the start to `end` over `duration`
  /// seconds, written through `setter` each update. T is float, Vector2, Vector3 or Color.
  /// Relative mode adds `end` to the start value; snapping rounds each component; an axis
  /// constraint (Vector3) writes only that axis, keeping the getter's current other axes.
  template <class T>
  static Tween To(std::function<T()> getter, std::function<void(const T&)> setter, T end, float duration);

  /// A tween of a colour's alpha only; the other channels are read from `getter` each update.
  static Tween ToAlpha(std::function<Color()> getter, std::function<void(const Color&)> setter, float endAlpha,
                       float duration);

  /// An empty sequence, playing (it starts when first updated).
  static Sequence MakeSequence();

  /// Kills every root tween whose target is `target` (completing them first when asked);
  /// answers how many.
  static int Kill(const Object* target, bool complete = false);

  /// The engine's tween manager (made on first use).
  static TweenManager& Manager();

  /// Wraps a fresh core with the manager's default ease and registers it. For shortcuts.
  static std::shared_ptr<detail::TweenCore> NewTweener(float duration, std::function<void(detail::TweenCore&)> startup,
                                                       std::function<void(detail::TweenCore&, float)> apply);
};

namespace detail {

inline float LerpValue(float a, float b, float t) {
  return a + (b - a) * t;
}
inline Vector2 LerpValue(const Vector2& a, const Vector2& b, float t) {
  return a + (b - a) * t;
}
inline Vector3 LerpValue(const Vector3& a, const Vector3& b, float t) {
  return a + (b - a) * t;
}
inline Color LerpValue(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
inline float AddValue(float a, float b) {
  return a + b;
}
inline Vector2 AddValue(const Vector2& a, const Vector2& b) {
  return a + b;
}
inline Vector3 AddValue(const Vector3& a, const Vector3& b) {
  return a + b;
}
inline Color AddValue(const Color& a, const Color& b) {
  return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
inline float SnapValue(float v) {
  return std::round(v);
}
inline Vector2 SnapValue(const Vector2& v) {
  return {std::round(v.x), std::round(v.y)};
}
inline Vector3 SnapValue(const Vector3& v) {
  return {std::round(v.x), std::round(v.y), std::round(v.z)};
}
inline Color SnapValue(const Color& c) {
  return {std::round(c.r), std::round(c.g), std::round(c.b), std::round(c.a)};
}

/// Keeps only the constrained axis of `value`, the rest from `current`.
template <class T>
T ConstrainAxis(const T& value, const T& current, AxisConstraint axis) {
  if constexpr (std::is_same_v<T, Vector3>) {
    switch (axis) {
      case AxisConstraint::X:
        return {value.x, current.y, current.z};
      case AxisConstraint::Y:
        return {current.x, value.y, current.z};
      case AxisConstraint::Z:
        return {current.x, current.y, value.z};
      case AxisConstraint::None:
        break;
    }
  }
  return value;
}

}  // namespace detail

template <class T>
Tween Tweens::To(std::function<T()> getter, std::function<void(const T&)> setter, T end, float duration) {
  struct Values {
    T start{}, end{};
  };
  auto values = std::make_shared<Values>();
  auto core = NewTweener(
      duration,
      [values, getter, end](detail::TweenCore& c) {
        values->start = getter();
        values->end = c.relative ? detail::AddValue(values->start, end) : end;
      },
      [values, getter, setter](detail::TweenCore& c, float eased) {
        T v = detail::LerpValue(values->start, values->end, eased);
        if (c.snapping) v = detail::SnapValue(v);
        if (c.axis != AxisConstraint::None) v = detail::ConstrainAxis(v, getter(), c.axis);
        setter(v);
      });
  return Tween(core);
}

}  // namespace dreeve
