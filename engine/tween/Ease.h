#pragma once

#include <functional>
#include <optional>
#include <string_view>

namespace dreeve {

/// The standard easing curves (Penner's equations). Each maps a share of the duration in [0, 1]
/// to a share of the change; every ease gives 0 at 0 and 1 at 1 (back and elastic overshoot in
/// between).
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

/// An authored ease: maps the share of the duration to the share of the change (an animation
/// curve, for instance). Called on the main thread during tween updates.
using EaseFunction = std::function<float(float)>;

namespace Easing {

/// Every ease in declaration order (for tables and validation).
inline constexpr Ease kAll[] = {
    Ease::Linear,       Ease::InSine,  Ease::OutSine,  Ease::InOutSine,  Ease::InQuad,    Ease::OutQuad,
    Ease::InOutQuad,    Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::InQuart,   Ease::OutQuart,
    Ease::InOutQuart,   Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, Ease::InExpo,    Ease::OutExpo,
    Ease::InOutExpo,    Ease::InCirc,  Ease::OutCirc,  Ease::InOutCirc,  Ease::InElastic, Ease::OutElastic,
    Ease::InOutElastic, Ease::InBack,  Ease::OutBack,  Ease::InOutBack,  Ease::InBounce,  Ease::OutBounce,
    Ease::InOutBounce};

/// The eased share for `t` (clamped to [0, 1]).
float Evaluate(Ease ease, float t);
/// from + (to - from) * ease(t): the eased value between two numbers.
float EasedValue(float from, float to, float t, Ease ease);
/// The ease's name as authored content writes it ("OutQuad", "InOutBack", ...).
std::string_view Name(Ease ease);
/// The ease of an authored name, or nothing for an unknown name.
std::optional<Ease> FromName(std::string_view name);

}  // namespace Easing
}  // namespace dreeve
