/*
 * Passes a joint's registration and edits to the physics world, where a change only marks the
 * record dirty; the next step's `UpdateJoint` makes the constraint.
 */
#include "engine/physics/Joint.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace dreeve {
namespace {
// Callers test for null, so a joint may outlive the world.
PhysicsWorld* World() { return Engine::FindCurrentSystem<PhysicsWorld>(); }
}  // namespace

Joint::~Joint() {
  if (proxy_ != 0)
    if (auto* w = World()) w->Unregister(*this);
}

void Joint::SetConnectedBody(Rigidbody* body) {
  connectedBody_.Reset(body);
  Changed();
}

void Joint::Changed() {
  if (proxy_ != 0)
    if (auto* w = World()) w->JointChanged(*this);
}

void Joint::OnEnable() {
  Engine::Current().System<PhysicsWorld>().Register(*this);
}

void Joint::OnDisable() {
  if (proxy_ == 0) return;
  if (auto* w = World()) w->Unregister(*this);
  proxy_ = 0;
}

}  // namespace dreeve
