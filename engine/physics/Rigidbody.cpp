/*
 * Routes each property either to the physics world or to the component's own fields, with a
 * nonzero `proxy_` meaning the body is registered there. Enabling registers the body, and
 * disabling unregisters it and clears `proxy_`. In between, velocity and pose are read back from
 * the world; otherwise the stored velocities and the transform answer. Move targets and plain
 * forces are only stored here.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace dreeve {
namespace {
PhysicsWorld* World() { return Engine::FindCurrentSystem<PhysicsWorld>(); }
}  // namespace

// Covers destruction while still registered; after `OnDisable`, `proxy_` is 0 and nothing is left
// to do.
Rigidbody::~Rigidbody() {
  if (proxy_ != 0)
    if (auto* w = World()) w->Unregister(*this);
}

void Rigidbody::Changed() {
  if (proxy_ != 0)
    if (auto* w = World()) w->BodyChanged(*this);
}

void Rigidbody::SetMass(float mass) {
  // The floor keeps the impulse division in `AddForce` away from zero.
  mass_ = mass < 1e-7f ? 1e-7f : mass;
  Changed();
}
void Rigidbody::SetUseGravity(bool use) {
  useGravity_ = use;
}
void Rigidbody::SetIsKinematic(bool kinematic) {
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  // Clearing the stored velocities before `Changed` means a later switch to dynamic finds no old
  // motion in them.
  if (kinematic) velocity_ = angularVelocity_ = Vector3(0.f);
  Changed();
}
void Rigidbody::SetInterpolation(RigidbodyInterpolation mode) {
  interpolation_ = mode;
}

Vector3 Rigidbody::velocity() const {
  auto* w = proxy_ != 0 ? World() : nullptr;
  return w != nullptr ? w->BodyVelocity(*this, false) : velocity_;
}
void Rigidbody::SetVelocity(const Vector3& v) {
  velocity_ = v;
  if (auto* w = proxy_ != 0 ? World() : nullptr) w->SetBodyVelocity(*this, &v, nullptr);
}
Vector3 Rigidbody::angularVelocity() const {
  auto* w = proxy_ != 0 ? World() : nullptr;
  return w != nullptr ? w->BodyVelocity(*this, true) : angularVelocity_;
}
void Rigidbody::SetAngularVelocity(const Vector3& v) {
  angularVelocity_ = v;
  if (auto* w = proxy_ != 0 ? World() : nullptr) w->SetBodyVelocity(*this, nullptr, &v);
}

Vector3 Rigidbody::position() const {
  Vector3 p;
  Quaternion q;
  auto* w = proxy_ != 0 ? World() : nullptr;
  // `BodyPose` can decline, in which case the transform's position is returned.
  if (w != nullptr && w->BodyPose(*this, p, q)) return p;
  return transform()->Position();
}
Quaternion Rigidbody::rotation() const {
  Vector3 p;
  Quaternion q;
  auto* w = proxy_ != 0 ? World() : nullptr;
  if (w != nullptr && w->BodyPose(*this, p, q)) return q;
  return transform()->Rotation();
}

void Rigidbody::MovePosition(const Vector3& p) {
  movePosition_ = p;
}
void Rigidbody::MoveRotation(const Quaternion& q) {
  moveRotation_ = Math::Normalize(q);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (isKinematic_) return;
  if (mode == ForceMode::Force) {
    pendingForce_ += force;
    return;
  }
  if (auto* w = proxy_ != 0 ? World() : nullptr) {
    w->ApplyForce(*this, force, static_cast<int>(mode));
  } else {
    // Outside the world the change goes into the stored velocity: an impulse of 10 on mass 2 adds
    // 5, a velocity change of 10 adds 10.
    velocity_ += mode == ForceMode::Impulse ? force / mass_ : force;
  }
}

void Rigidbody::OnEnable() {
  Engine::Current().System<PhysicsWorld>().Register(*this);
}

void Rigidbody::OnDisable() {
  if (proxy_ == 0) return;
  if (auto* w = World()) w->Unregister(*this);
  // Cleared even when no world was found, so the destructor does not unregister again.
  proxy_ = 0;
}

}  // namespace dreeve
