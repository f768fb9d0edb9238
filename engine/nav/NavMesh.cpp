/*
 * Forwards the position query unchanged to the navigation system of whichever engine is current at
 * the call.
 */
#include "engine/nav/NavMesh.h"

#include "engine/core/Engine.h"
#include "engine/nav/NavMeshSystem.h"

namespace dreeve {

bool NavMesh::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask) {
  return Engine::Current().System<NavMeshSystem>().SamplePosition(source, hit, maxDistance, areaMask);
}

}  // namespace dreeve
