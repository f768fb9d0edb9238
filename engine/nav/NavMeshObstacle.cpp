/*
 * Setters store cleaned-up values and report the change to the navigation system, which marks the
 * obstacle for its next pass; enabling registers the obstacle, and disabling or destroying it
 * takes it out.
 */
#include "engine/nav/NavMeshObstacle.h"

#include "engine/core/Engine.h"
#include "engine/nav/NavMeshSystem.h"

namespace dreeve {
namespace {
NavMeshSystem* System() { return Engine::FindCurrentSystem<NavMeshSystem>(); }
}  // namespace

NavMeshObstacle::~NavMeshObstacle() {
  if (registered_)
    if (auto* s = System()) s->Unregister(*this);
}

void NavMeshObstacle::Changed() {
  if (registered_)
    if (auto* s = System()) s->ObstacleChanged(*this);
}

void NavMeshObstacle::SetShape(NavMeshObstacleShape s) {
  shape_ = s;
  Changed();
}
void NavMeshObstacle::SetCenter(const Vector3& c) {
  center_ = c;
  Changed();
}
void NavMeshObstacle::SetSize(const Vector3& s) {
  // A size of (-2, 1, 1) becomes (2, 1, 1), so the extents derived from it are not negative.
  size_ = glm::abs(s);
  Changed();
}
void NavMeshObstacle::SetRadius(float r) {
  // NaN fails the comparison and ends up as 0 too.
  radius_ = r > 0 ? r : 0;
  Changed();
}
void NavMeshObstacle::SetHeight(float h) {
  height_ = h > 0 ? h : 0;
  Changed();
}
void NavMeshObstacle::SetCarving(bool carve) {
  carving_ = carve;
  Changed();
}

void NavMeshObstacle::OnEnable() {
  Engine::Current().System<NavMeshSystem>().Register(*this);
}

void NavMeshObstacle::OnDisable() {
  if (auto* s = System()) s->Unregister(*this);
  registered_ = false;
}

}  // namespace dreeve
