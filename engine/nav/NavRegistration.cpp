/*
 * Makes the navigation components known to the content registry under text names, tying each name
 * to a C++ member and some of them to bounds.
 */
#include "engine/nav/NavRegistration.h"

#include "engine/content/Registries.h"
#include "engine/content/TypeRegistry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/LayerMaskReader.h"
#include "engine/physics/PhysicsRegistration.h"

namespace dreeve {

// When `Begin` returns false nothing below runs, the physics registration included. The names are
// separate strings, so renaming a C++ member does not rename the registered field.
void RegisterNav(Registries& registries) {
  if (!registries.Begin("Nav")) return;
  RegisterPhysics(registries);
  TypeRegistry& registry = registries.types;
  // A bound applies to the field named just before it, so a new field must not be put between the
  // two. `agentClimb` may be 0, while the radius, height and voxel size start at 0.01.
  registry.RegisterComponent<NavMeshSurface>("NavMeshSurface")
      .Field("layerMask", &NavMeshSurface::layerMask_)
      .Field("agentRadius", &NavMeshSurface::agentRadius_)
      .Min(0.01)
      .Field("agentHeight", &NavMeshSurface::agentHeight_)
      .Min(0.01)
      .Field("agentClimb", &NavMeshSurface::agentClimb_)
      .Min(0)
      .Field("agentSlope", &NavMeshSurface::agentSlope_)
      .Range(0, 89)
      .Field("voxelSize", &NavMeshSurface::voxelSize_)
      .Min(0.01);
  registry.RegisterComponent<NavMeshAgent>("NavMeshAgent")
      .Field("speed", &NavMeshAgent::speed_)
      .Min(0)
      .Field("angularSpeed", &NavMeshAgent::angularSpeed_)
      .Field("acceleration", &NavMeshAgent::acceleration_)
      .Min(0)
      .Field("radius", &NavMeshAgent::radius_)
      .Min(0.01)
      .Field("height", &NavMeshAgent::height_)
      .Min(0.01)
      .Field("updateRotation", &NavMeshAgent::updateRotation_);
  // Registered ahead of the obstacle component, whose `shape` field takes its values from this
  // enum.
  registry.RegisterEnum<NavMeshObstacleShape>(
      "NavMeshObstacleShape", {{"Box", NavMeshObstacleShape::Box}, {"Capsule", NavMeshObstacleShape::Capsule}});
  registry.RegisterComponent<NavMeshObstacle>("NavMeshObstacle")
      .Field("shape", &NavMeshObstacle::shape_)
      .Field("center", &NavMeshObstacle::center_)
      .Field("size", &NavMeshObstacle::size_)
      .Field("radius", &NavMeshObstacle::radius_)
      .Min(0)
      .Field("height", &NavMeshObstacle::height_)
      .Min(0)
      .Field("carving", &NavMeshObstacle::carving_)
      .Method("SetCarving", &NavMeshObstacle::SetCarving);
}

}  // namespace dreeve
