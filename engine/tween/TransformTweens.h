#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace dreeve {

class Transform;

// Tweens of a transform's pose. Each one has the transform as its target (`Tweens::Kill(t)`
// reaches it) and is killed at its next update once the transform's object is gone. Start values
// are taken at the tween's first update. A null transform gives an empty handle.

/// World position to `end`.
Tween DOMove(Transform* t, const Vector3& end, float duration, bool snapping = false);
/// One axis of the world position; the other axes stay free for other tweens and code.
Tween DOMoveX(Transform* t, float end, float duration, bool snapping = false);
Tween DOMoveY(Transform* t, float end, float duration, bool snapping = false);
Tween DOMoveZ(Transform* t, float end, float duration, bool snapping = false);
/// Local position to `end`, and one axis of it.
Tween DOLocalMove(Transform* t, const Vector3& end, float duration, bool snapping = false);
Tween DOLocalMoveX(Transform* t, float end, float duration, bool snapping = false);
Tween DOLocalMoveY(Transform* t, float end, float duration, bool snapping = false);
Tween DOLocalMoveZ(Transform* t, float end, float duration, bool snapping = false);

/// Jumps to `end` in world space: the position moves along the straight line to `end` while the
/// height adds `numJumps` arcs each rising `jumpPower` above that line (out-quadratic up,
/// mirrored down), landing exactly on `end`. The tween's ease applies to the whole flight.
Tween DOJump(Transform* t, const Vector3& end, float jumpPower, int numJumps, float duration, bool snapping = false);
/// The same in the parent's space.
Tween DOLocalJump(Transform* t, const Vector3& end, float jumpPower, int numJumps, float duration,
                  bool snapping = false);

/// Local scale to `end` (or to a uniform scale).
Tween DOScale(Transform* t, const Vector3& end, float duration);
Tween DOScale(Transform* t, float end, float duration);

/// World rotation to the Euler angles `end` (degrees), the shortest way (angles beyond 360 fold
/// into the same orientation). Relative mode turns by `end` about the local axes.
Tween DORotate(Transform* t, const Vector3& end, float duration);
Tween DOLocalRotate(Transform* t, const Vector3& end, float duration);
Tween DORotateQuaternion(Transform* t, const Quaternion& end, float duration);
Tween DOLocalRotateQuaternion(Transform* t, const Quaternion& end, float duration);
/// Turns to look at `worldPoint` (taken at the start), full 3-D, the shortest way.
Tween DOLookAt(Transform* t, const Vector3& worldPoint, float duration, const Vector3& up = Vector3(0, 1, 0));

}  // namespace dreeve
