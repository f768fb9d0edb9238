#pragma once

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace Foundation {

/// The flight paths of material pieces, built on the tween library. The tweens start at once;
/// callers set their ease, link them to the moved object's life and await their end. A tween
/// never touches a transform that was destroyed: a moved object that is gone is left alone, and a
/// chased target that is gone is replaced by the last position it had, where the flight ends.
class TweenExtension {
 public:
  TweenExtension() = delete;

  /// A jump to `endValue` with a sideways bow: x and z move there in-out-quadratically, y rises by
  /// `jumpHeight` and falls back (out-quadratic, two yoyo loops over half the duration each) while
  /// taking on the height difference, and x and z bow by (dir.z, dir.x) * `deviatePower`, dir being
  /// the level direction of the flight: 0 at both ends, largest at mid-flight. Ends exactly at
  /// `endValue`. The sequence's target is `target`; its ease is the library's default.
  static dreeve::Sequence DODeviateJump(dreeve::Transform* target, dreeve::Vector3 endValue, float jumpHeight,
                                        float deviatePower, float duration, bool snapping);
  /// A float tween 0 -> 1 over `duration` moving `tweenTarget` from where it is now toward where
  /// `chaseTarget` is at each update (followed to the end). It has no target object.
  static dreeve::Tween DOChase(dreeve::Transform* tweenTarget, dreeve::Transform* chaseTarget, float duration);
  /// `DOChase` with curve(p) * `jumpHeight` added to the height (p unclamped).
  static dreeve::Tween DOChaseWithJump(dreeve::Transform* tweenTarget, dreeve::Transform* chaseTarget, float jumpHeight,
                                       float duration, dreeve::AnimationCurve curve);
  /// `DOChase` in x and z; the height is set absolutely to an arc from 0 up to 2 * `jumpHeight`
  /// (out-circular) and back to 0 (in-circular), about 1.732 * `jumpHeight` at mid-flight.
  static dreeve::Tween DOChaseWithJump(dreeve::Transform* tweenTarget, dreeve::Transform* chaseTarget, float jumpHeight,
                                       float duration);

  /// 0 at 0 and 1, 1 at 0.5, linear in between; `value` clamped to [0, 1].
  static float Lerp010(float value);
};

}  // namespace Foundation
