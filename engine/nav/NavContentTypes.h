#pragma once

namespace dreeve {

class TypeRegistry;

/// Registers the navigation components with the content registry: "NavMeshSurface" ("layerMask",
/// "agentRadius", "agentHeight", "agentClimb", "agentSlope", "voxelSize"), "NavMeshAgent" ("speed",
/// "angularSpeed", "acceleration", "radius", "height", "updateRotation") and "NavMeshObstacle"
/// ("shape" Box or Capsule, "center", "size", "radius", "height", "carving"). The global registry
/// runs it by itself; tests with a registry of their own call it.
void RegisterNavTypes(TypeRegistry& registry);

}  // namespace dreeve
