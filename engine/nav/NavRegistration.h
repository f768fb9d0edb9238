#pragma once

namespace dreeve {

class Registries;

/// Registers the navigation components with the content registry (after the physics'):
/// "NavMeshSurface" ("layerMask", "agentRadius", "agentHeight", "agentClimb", "agentSlope",
/// "voxelSize"), "NavMeshAgent" ("speed", "angularSpeed", "acceleration", "radius", "height",
/// "updateRotation") and "NavMeshObstacle" ("shape" Box or Capsule, "center", "size", "radius",
/// "height", "carving").
void RegisterNav(Registries& registries);

}  // namespace dreeve
