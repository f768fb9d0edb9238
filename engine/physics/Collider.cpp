/*
 * Ties a collider to its record in the physics world, with a nonzero `proxy_` as the sign that one
 * exists; edits made while it is 0 change only the fields, which registration reads later.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace dreeve {

Collider::~Collider() {
  // Normally gone in OnDisable; a collider deleted without its hooks must not stay in the world.
  if (proxy_ != 0)
    if (Engine* e = Engine::TryCurrent())
      if (auto* w = e->FindSystem<PhysicsWorld>()) w->Unregister(*this);
}

void Collider::SetIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::SetCenter(const Vector3& center) {
  center_ = center;
  ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
  if (proxy_ == 0) return nullptr;
  return Engine::Current().System<PhysicsWorld>().AttachedBody(*this);
}

void Collider::ShapeChanged() {
  if (proxy_ != 0) Engine::Current().System<PhysicsWorld>().ColliderChanged(*this);
}

void Collider::OnEnable() {
  Engine::Current().System<PhysicsWorld>().Register(*this);
}

void Collider::OnDisable() {
  if (proxy_ == 0) return;
  if (auto* w = Engine::Current().FindSystem<PhysicsWorld>()) w->Unregister(*this);
  // `Unregister` clears the key too, but when the world is already gone only this line does.
  proxy_ = 0;
}

}  // namespace dreeve
