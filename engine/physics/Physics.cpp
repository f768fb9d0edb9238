/*
 * Static front for the current engine's physics world: the world is looked up again on each call,
 * and queries and settings go straight to it.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace dreeve {
namespace {
PhysicsWorld& World() {
  return Engine::Current().System<PhysicsWorld>();
}
}  // namespace

int Physics::OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Ref<Collider>> results,
                                   int layerMask, QueryTriggerInteraction triggers) {
  return World().OverlapSphere(position, radius, results, layerMask, triggers);
}

int Physics::OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents, std::span<Ref<Collider>> results,
                                const Quaternion& orientation, int layerMask, QueryTriggerInteraction triggers) {
  return World().OverlapBox(center, halfExtents, orientation, results, layerMask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
  return World().Raycast(origin, direction, maxDistance, layerMask, triggers, hit);
}

void Physics::SyncTransforms() {
  World().SyncTransforms();
}
Vector3 Physics::gravity() {
  return World().Settings().gravity;
}
void Physics::SetGravity(const Vector3& g) {
  // Needs no `SettingsChanged`: `FixedStep` hands gravity to Bullet again before it steps.
  World().Settings().gravity = g;
}
bool Physics::queriesHitTriggers() {
  return World().Settings().queriesHitTriggers;
}
void Physics::SetQueriesHitTriggers(bool hit) {
  World().Settings().queriesHitTriggers = hit;
}
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  World().Settings().IgnoreLayerCollision(a, b, ignore);
  // Bullet filters a pair when it makes it, so existing pairs would keep the old verdict. This
  // marks bodies and colliders dirty, and the next step re-adds them.
  World().SettingsChanged();
}
bool Physics::GetIgnoreLayerCollision(int a, int b) {
  // `LayersCollide` is false outside 0..31, so such a layer reads as ignored.
  return !World().Settings().LayersCollide(a, b);
}

}  // namespace dreeve
