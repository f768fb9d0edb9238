/*
 * Builds the tweens that move, jump, scale and rotate a `Transform`. Most public functions forward
 * to a shared builder that takes the space as a parameter, while scaling and looking at a point
 * build their own tween. The lambdas hold a `Ref` and test it at each use, because the object can
 * be destroyed while the tween lives. Plain values go through `Tweens::To`; jumps and rotations
 * give `NewTweener` a startup lambda, run once to fix the start and end, and an apply lambda, run
 * with the eased share at each step.
 */
#include "engine/tween/TransformTweens.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace dreeve {
namespace {

enum class Space { World, Local };

Vector3 GetPosition(Transform* t, Space s) {
  return s == Space::World ? t->Position() : t->LocalPosition();
}
void SetPosition(Transform* t, Space s, const Vector3& p) {
  if (s == Space::World) {
    t->SetPosition(p);
  } else {
    t->SetLocalPosition(p);
  }
}
Quaternion GetRotation(Transform* t, Space s) {
  return s == Space::World ? t->Rotation() : t->LocalRotation();
}
void SetRotation(Transform* t, Space s, const Quaternion& q) {
  if (s == Space::World) {
    t->SetRotation(q);
  } else {
    t->SetLocalRotation(q);
  }
}

// The handle is a weak reference, so setting the target on this copy reaches the same core. The
// target is also what lets `TweenCore::Advance` kill the tween once the transform is gone.
Tween Targeted(Tween tween, Transform* t) {
  tween.SetTarget(t);
  return tween;
}

Tween Move(Transform* t, Space s, const Vector3& end, float duration, bool snapping) {
  if (t == nullptr) return {};
  Ref<Transform> ref(t);
  // The zero fallback is never written to a transform, since the setter makes the same test.
  auto tween = Tweens::To<Vector3>([ref, s] { return ref ? GetPosition(ref.Get(), s) : Vector3(0.f); },
                                   [ref, s](const Vector3& p) {
                                     if (ref) SetPosition(ref.Get(), s, p);
                                   },
                                   end, duration);
  tween.SetSnapping(snapping);
  return Targeted(tween, t);
}

// Rereads the whole position at each step and replaces one component, so tweens on different axes
// can run together. With the position at (3, 5, 7), axis 1 and v = 6, it writes (3, 6, 7).
Tween MoveAxis(Transform* t, Space s, int axis, float end, float duration, bool snapping) {
  if (t == nullptr) return {};
  Ref<Transform> ref(t);
  auto tween = Tweens::To<float>([ref, s, axis] { return ref ? GetPosition(ref.Get(), s)[axis] : 0.f; },
                                 [ref, s, axis](const float& v) {
                                   if (!ref) return;
                                   Vector3 p = GetPosition(ref.Get(), s);
                                   p[axis] = v;
                                   SetPosition(ref.Get(), s, p);
                                 },
                                 end, duration);
  tween.SetSnapping(snapping);
  return Targeted(tween, t);
}

// Height of the jump as a share of its power, 0 on the line and 1 at a peak. With 2 jumps and
// eased 0.625, share is 2.5, half is 2 and f is 0.5: a rising half, so out-quadratic gives 0.75.
// At eased 0.875, half is 3 and the falling side gives 0.75 again.
float JumpArc(float eased, int jumps) {
  // Each jump is two halves: out-quadratic up, then the same mirrored down.
  const float share = std::clamp(eased, 0.f, 1.f) * static_cast<float>(2 * jumps);
  // Caps the index so the end belongs to the last falling half: with one jump, eased 1 gives half
  // 1 and f 1, hence height 0.
  const int half = std::min(static_cast<int>(std::floor(share)), 2 * jumps - 1);
  const float f = share - static_cast<float>(half);
  return Easing::Evaluate(Ease::OutQuad, half % 2 == 0 ? f : 1 - f);
}

Tween Jump(Transform* t, Space s, const Vector3& end, float power, int numJumps, float duration, bool snapping) {
  if (t == nullptr) return {};
  Ref<Transform> ref(t);
  // Zero and negative counts play as one jump.
  const int jumps = std::max(numJumps, 1);
  struct Values {
    Vector3 start{0.f}, end{0.f};
  };
  // Shared rather than captured by value, because `TweenCore` runs copies of both lambdas: a start
  // value stored inside the startup copy would be lost before the apply lambda could read it.
  auto values = std::make_shared<Values>();
  auto core = Tweens::NewTweener(
      duration,
      [ref, s, values, end](detail::TweenCore& c) {
        values->start = ref ? GetPosition(ref.Get(), s) : Vector3(0.f);
        // `relative` is read at startup, not when the tween is built, so a `SetRelative` chained
        // onto the returned handle still counts. From x = 1, an end of 2 then lands at x = 3.
        values->end = c.relative ? values->start + end : end;
      },
      [ref, s, values, power, jumps](detail::TweenCore& c, float eased) {
        if (!ref) return;
        // An overshooting ease carries the position past the end (eased 1.1 goes 10% too far),
        // while `JumpArc` clamps its input and adds no height there.
        Vector3 p = values->start + (values->end - values->start) * eased;
        p.y += power * JumpArc(eased, jumps);
        // Rounds after the arc is added, so the height is snapped as well.
        if (c.snapping) p = detail::SnapValue(p);
        SetPosition(ref.Get(), s, p);
      });
  Tween tween(core);
  tween.SetSnapping(snapping);
  return Targeted(tween, t);
}

Tween Rotate(Transform* t, Space s, const Quaternion& end, float duration) {
  if (t == nullptr) return {};
  Ref<Transform> ref(t);
  struct Values {
    Quaternion start = Math::Identity(), end = Math::Identity();
  };
  auto values = std::make_shared<Values>();
  auto core = Tweens::NewTweener(
      duration,
      [ref, s, values, end](detail::TweenCore& c) {
        values->start = ref ? GetRotation(ref.Get(), s) : Math::Identity();
        // The order of the product matters: the offset on the right turns about the local axes of
        // the start rotation.
        values->end = c.relative ? values->start * end : end;
      },
      [ref, s, values](detail::TweenCore&, float eased) {
        // Unclamped, so overshooting eases can turn past the end; normalizing keeps rounding
        // errors from leaving a quaternion that is not unit length.
        if (ref) SetRotation(ref.Get(), s, Math::Normalize(Math::SlerpUnclamped(values->start, values->end, eased)));
      });
  return Targeted(Tween(core), t);
}

}  // namespace

Tween DOMove(Transform* t, const Vector3& end, float duration, bool snapping) {
  return Move(t, Space::World, end, duration, snapping);
}
Tween DOMoveX(Transform* t, float end, float duration, bool snapping) {
  return MoveAxis(t, Space::World, 0, end, duration, snapping);
}
Tween DOMoveY(Transform* t, float end, float duration, bool snapping) {
  return MoveAxis(t, Space::World, 1, end, duration, snapping);
}
Tween DOMoveZ(Transform* t, float end, float duration, bool snapping) {
  return MoveAxis(t, Space::World, 2, end, duration, snapping);
}
Tween DOLocalMove(Transform* t, const Vector3& end, float duration, bool snapping) {
  return Move(t, Space::Local, end, duration, snapping);
}
Tween DOLocalMoveX(Transform* t, float end, float duration, bool snapping) {
  return MoveAxis(t, Space::Local, 0, end, duration, snapping);
}
Tween DOLocalMoveY(Transform* t, float end, float duration, bool snapping) {
  return MoveAxis(t, Space::Local, 1, end, duration, snapping);
}
Tween DOLocalMoveZ(Transform* t, float end, float duration, bool snapping) {
  return MoveAxis(t, Space::Local, 2, end, duration, snapping);
}

Tween DOJump(Transform* t, const Vector3& end, float jumpPower, int numJumps, float duration, bool snapping) {
  return Jump(t, Space::World, end, jumpPower, numJumps, duration, snapping);
}
Tween DOLocalJump(Transform* t, const Vector3& end, float jumpPower, int numJumps, float duration, bool snapping) {
  return Jump(t, Space::Local, end, jumpPower, numJumps, duration, snapping);
}

Tween DOScale(Transform* t, const Vector3& end, float duration) {
  if (t == nullptr) return {};
  Ref<Transform> ref(t);
  return Targeted(Tweens::To<Vector3>([ref] { return ref ? ref->LocalScale() : Vector3(1.f); },
                                      [ref](const Vector3& v) {
                                        if (ref) ref->SetLocalScale(v);
                                      },
                                      end, duration),
                  t);
}
// All three axes end equal whatever the start: from (1, 3, 1), an end of 2 gives (2, 2, 2).
Tween DOScale(Transform* t, float end, float duration) {
  return DOScale(t, Vector3(end), duration);
}

// Only the orientation survives the conversion to a quaternion, so going from 0 to 270 degrees
// about y turns 90 degrees the other way.
Tween DORotate(Transform* t, const Vector3& end, float duration) {
  return Rotate(t, Space::World, Math::Euler(end), duration);
}
Tween DOLocalRotate(Transform* t, const Vector3& end, float duration) {
  return Rotate(t, Space::Local, Math::Euler(end), duration);
}
Tween DORotateQuaternion(Transform* t, const Quaternion& end, float duration) {
  return Rotate(t, Space::World, end, duration);
}
Tween DOLocalRotateQuaternion(Transform* t, const Quaternion& end, float duration) {
  return Rotate(t, Space::Local, end, duration);
}

// Does not go through `Rotate`, because the end rotation depends on where the transform stands at
// startup. It is computed once, so later movement of the transform does not re-aim it, and
// relative mode has no effect here.
Tween DOLookAt(Transform* t, const Vector3& worldPoint, float duration, const Vector3& up) {
  if (t == nullptr) return {};
  Ref<Transform> ref(t);
  struct Values {
    Quaternion start = Math::Identity(), end = Math::Identity();
  };
  auto values = std::make_shared<Values>();
  auto core = Tweens::NewTweener(
      duration,
      [ref, values, worldPoint, up](detail::TweenCore&) {
        if (!ref) return;
        values->start = ref->Rotation();
        const Vector3 dir = worldPoint - ref->Position();
        // A point closer than about 1e-5 units gives no usable direction; the end then equals the
        // start and the tween runs its time without turning.
        values->end = Math::SqrMagnitude(dir) > 1e-10f ? Math::LookRotation(dir, up) : values->start;
      },
      [ref, values](detail::TweenCore&, float eased) {
        if (ref) ref->SetRotation(Math::Normalize(Math::SlerpUnclamped(values->start, values->end, eased)));
      });
  return Targeted(Tween(core), t);
}

}  // namespace dreeve
