#pragma once

#include "engine/core/Math.h"

namespace dreeve {

class Collider;
class GameObject;
class Rigidbody;

/// What `OnCollisionEnter`/`OnCollisionExit` receive: the other side of a contact between two
/// solid (non-trigger) colliders, at least one of them on a dynamic or kinematic body. The pointers
/// are valid for the call only.
struct Collision {
  Collider* collider = nullptr;      ///< the other collider
  Rigidbody* rigidbody = nullptr;    ///< the body it belongs to, or null when it is static
  GameObject* gameObject = nullptr;  ///< the other collider's object
  Vector3 point{0.f};                ///< a contact point in the world (the last one known, on exit)
};

}  // namespace dreeve
