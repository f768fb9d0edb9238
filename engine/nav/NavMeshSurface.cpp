/*
 * Holds the settings of a navigation mesh build and asks for a rebuild when one changes on an
 * active surface, or when a surface is enabled or disabled.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/core/Engine.h"
#include "engine/nav/NavMeshSystem.h"

namespace dreeve {

void NavMeshSurface::Changed() {
  // A disabled surface takes no part in a build, so its changes can wait: enabling it asks for one
  // anyway.
  if (isActiveAndEnabled())
    if (Engine* e = Engine::TryCurrent()) e->System<NavMeshSystem>().SurfacesChanged();
}

void NavMeshSurface::SetLayerMask(int mask) {
  layerMask_ = mask;
  Changed();
}
void NavMeshSurface::SetAgentRadius(float r) {
  // NaN fails the comparison and becomes 0.01.
  agentRadius_ = r > 0.01f ? r : 0.01f;
  Changed();
}
void NavMeshSurface::SetAgentHeight(float h) {
  agentHeight_ = h > 0.01f ? h : 0.01f;
  Changed();
}
void NavMeshSurface::SetAgentClimb(float c) {
  agentClimb_ = c > 0 ? c : 0;
  Changed();
}
void NavMeshSurface::SetAgentSlope(float degrees) {
  agentSlope_ = Math::Clamp(degrees, 0, 89);
  Changed();
}
void NavMeshSurface::SetVoxelSize(float s) {
  voxelSize_ = s > 0.01f ? s : 0.01f;
  Changed();
}

void NavMeshSurface::OnEnable() {
  Engine::Current().System<NavMeshSystem>().SurfacesChanged();
}

void NavMeshSurface::OnDisable() {
  if (auto* s = Engine::Current().FindSystem<NavMeshSystem>()) s->SurfacesChanged();
}

}  // namespace dreeve
