/*
 * Builds flight tweens whose callbacks share a heap-allocated state and reach transforms through
 * handles. The chase variants run one progress tween and differ only in the function that turns
 * progress into a position. The deviating jump instead combines three axis tweens in a sequence,
 * and their update callbacks add the sideways bow and the height difference on top of what the
 * axis tweens write.
 */
#include "game/foundation/components/TweenExtension.h"

#include <cmath>
#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace Foundation {
namespace {

using dreeve::Ease;
using dreeve::Ref;
using dreeve::Transform;
using dreeve::Vector3;

// What a chase flight keeps between updates: handles, and the chased position last seen.
struct ChaseState {
  Ref<Transform> moved;
  Ref<Transform> chased;
  Vector3 start{0.f};
  Vector3 lastTarget{0.f};
  float progress = 0;

  // Refreshes the remembered position while the chased transform lives; afterwards the last one is
  // returned, so the flight still has an end point.
  Vector3 Target() {
    if (const Transform* t = chased.Get()) lastTarget = t->Position();
    return lastTarget;
  }
};

// A 0 -> 1 float tween driving `place(state, p)` on the moved transform while it exists.
dreeve::Tween Chase(Transform* tweenTarget, Transform* chaseTarget, float duration,
                    std::function<Vector3(ChaseState&, float)> place) {
  // Getter and setter both capture this pointer, which keeps the state alive after Chase has
  // returned.
  auto state = std::make_shared<ChaseState>();
  state->moved = tweenTarget;
  state->chased = chaseTarget;
  if (tweenTarget != nullptr) state->start = tweenTarget->Position();
  // Without a chased transform the target equals the start, so a plain chase stays in place.
  state->lastTarget = chaseTarget != nullptr ? chaseTarget->Position() : state->start;
  return dreeve::Tweens::To<float>([state] { return state->progress; },
                                   [state, place = std::move(place)](const float& p) {
                                     // Progress is stored before the handle is checked, so the
                                     // tween keeps advancing when the moved object is gone.
                                     state->progress = p;
                                     Transform* moved = state->moved.Get();
                                     if (moved == nullptr) return;
                                     moved->SetPosition(place(*state, p));
                                   },
                                   1.f, duration);
}

// Interpolates from the fixed start to the target's present position, so a moving target bends the
// path. From x = 2 with the target at x = 10, p = 0.25 gives x = 4. Clamping keeps an overshooting
// ease from passing the target.
Vector3 ChasePoint(ChaseState& s, float p) {
  return s.start + (s.Target() - s.start) * dreeve::Math::Clamp01(p);
}

}  // namespace

// For 0.25 this is 1 - |0.5 - 1| = 0.5, and 0.75 gives the same.
float TweenExtension::Lerp010(float value) {
  return 1.f - std::fabs(2.f * dreeve::Math::Clamp01(value) - 1.f);
}

dreeve::Sequence TweenExtension::DODeviateJump(Transform* target, Vector3 endValue, float jumpHeight,
                                               float deviatePower, float duration, bool snapping) {
  struct State {
    Ref<Transform> target;
    float offsetX = 0, offsetZ = 0;
    float startPosY = 0, offsetY = -1;
    bool offsetYSet = false;
  };
  auto state = std::make_shared<State>();
  state->target = target;
  const Vector3 p0 = target != nullptr ? target->Position() : Vector3(0.f);
  Vector3 d(endValue.x - p0.x, 0, endValue.z - p0.z);
  // A nearly vertical jump has no usable level direction; the zero vector avoids dividing by a
  // tiny length and leaves the bow at 0.
  d = dreeve::Math::Magnitude(d) > 1e-5f ? d / dreeve::Math::Magnitude(d) : Vector3(0.f);
  // The components are crossed: a flight along +x has d = (1, 0, 0), so a power of 2 gives offsetX
  // 0 and offsetZ 2.
  state->offsetX = d.z * deviatePower;
  state->offsetZ = d.x * deviatePower;

  dreeve::Tween xTween = dreeve::DOMoveX(target, endValue.x, duration, snapping).SetEase(Ease::InOutQuad);
  dreeve::Tween zTween = dreeve::DOMoveZ(target, endValue.z, duration, snapping).SetEase(Ease::InOutQuad);
  // Relative, so the hop is measured from the starting height, and the second yoyo loop takes it
  // back to 0.
  dreeve::Tween yTween = dreeve::DOMoveY(target, jumpHeight, duration / 2)
                             .SetRelative()
                             .SetEase(Ease::OutQuad)
                             .SetLoops(2, dreeve::LoopType::Yoyo);
  dreeve::Sequence sequence = dreeve::Tweens::MakeSequence();
  sequence.Append(xTween).Join(yTween).Join(zTween).SetTarget(target);

  yTween.OnStart([state] {
    if (const Transform* t = state->target.Get()) state->startPosY = t->Position().y;
  });
  xTween.OnUpdate([state, handle = dreeve::TweenHandle(xTween)] {
    Transform* t = state->target.Get();
    if (t == nullptr) return;
    Vector3 p = t->Position();
    // Lerp010 brings the bow back to 0 at the end, so x finishes on the value of its own tween.
    p.x += dreeve::Easing::EasedValue(0, state->offsetX, Lerp010(handle.ElapsedPercentage()), Ease::OutQuad);
    t->SetPosition(p);
  });
  zTween.OnUpdate([state, handle = dreeve::TweenHandle(zTween)] {
    Transform* t = state->target.Get();
    if (t == nullptr) return;
    Vector3 p = t->Position();
    p.z += dreeve::Easing::EasedValue(0, state->offsetZ, Lerp010(handle.ElapsedPercentage()), Ease::OutQuad);
    t->SetPosition(p);
  });
  yTween.OnUpdate(
      [state, endY = endValue.y, handle = dreeve::TweenHandle(yTween), sequenceHandle = dreeve::TweenHandle(sequence)] {
        Transform* t = state->target.Get();
        if (t == nullptr) return;
        // Worked out once, at the first update, because it needs the height OnStart recorded and
        // the sequence's relative flag. Starting at y = 1 with an end of 4, the offset is 3; a
        // relative sequence takes 4 as the offset itself.
        if (!state->offsetYSet) {
          const auto core = sequenceHandle.Core();
          const bool relative = core != nullptr && core->relative;
          state->offsetY = relative ? endY : endY - state->startPosY;
          state->offsetYSet = true;
        }
        Vector3 p = t->Position();
        p.y += dreeve::Easing::EasedValue(0, state->offsetY, handle.ElapsedPercentage(true), Ease::OutQuad);
        t->SetPosition(p);
      });
  return sequence;
}

dreeve::Tween TweenExtension::DOChase(Transform* tweenTarget, Transform* chaseTarget, float duration) {
  return Chase(tweenTarget, chaseTarget, duration, &ChasePoint);
}

dreeve::Tween TweenExtension::DOChaseWithJump(Transform* tweenTarget, Transform* chaseTarget, float jumpHeight,
                                              float duration, dreeve::AnimationCurve curve) {
  return Chase(tweenTarget, chaseTarget, duration, [jumpHeight, curve = std::move(curve)](ChaseState& s, float p) {
    Vector3 at = ChasePoint(s, p);
    // The curve receives the raw p while ChasePoint clamps it, so an overshooting ease can affect
    // only the height.
    at.y += curve.Evaluate(p) * jumpHeight;
    return at;
  });
}

dreeve::Tween TweenExtension::DOChaseWithJump(Transform* tweenTarget, Transform* chaseTarget, float jumpHeight,
                                              float duration) {
  return Chase(tweenTarget, chaseTarget, duration, [jumpHeight](ChaseState& s, float p) {
    Vector3 at = ChasePoint(s, p);
    // Both halves take p as it is, not rescaled to 0..1, and still meet: at 0.5 out-circ gives
    // 0.866 and in-circ 0.134, so each side yields about 1.732 * jumpHeight.
    at.y = p < 0.5f ? dreeve::Easing::EasedValue(0, 2 * jumpHeight, p, Ease::OutCirc)
                    : dreeve::Easing::EasedValue(2 * jumpHeight, 0, p, Ease::InCirc);
    return at;
  });
}

}  // namespace Foundation
