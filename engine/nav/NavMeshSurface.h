#pragma once

#include "engine/core/Component.h"
#include "engine/physics/LayerMask.h"

namespace dreeve {

class Registries;

/// Marks walkable ground for the navigation mesh: every enabled, non-trigger `BoxCollider` on this
/// object and its active descendants whose layer is in `layerMask` is rasterised (the top faces of
/// boxes become walkable, their sides block). Other collider shapes are not part of the mesh; use
/// `NavMeshObstacle` to carve out blockers. The agent settings of the first surface found are used
/// for the whole mesh. The mesh is built at the end of the frame in which a surface was enabled or
/// disabled, at the first query before that, or when `NavMeshSystem::BuildNavMesh` is called.
class NavMeshSurface final : public Component {
  friend void RegisterNav(Registries& registries);

 public:
  int layerMask() const { return layerMask_.value; }
  void SetLayerMask(int mask);
  /// Agent size and reach, world units and degrees.
  float agentRadius() const { return agentRadius_; }
  void SetAgentRadius(float r);
  float agentHeight() const { return agentHeight_; }
  void SetAgentHeight(float h);
  float agentClimb() const { return agentClimb_; }
  void SetAgentClimb(float c);
  float agentSlope() const { return agentSlope_; }
  void SetAgentSlope(float degrees);
  /// Edge of a voxel of the build; smaller is finer and slower.
  float voxelSize() const { return voxelSize_; }
  void SetVoxelSize(float s);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Changed();
  LayerMask layerMask_{LayerMask::kEverything};  // content: bits or layer names
  float agentRadius_ = 0.5f;
  float agentHeight_ = 2.f;
  float agentClimb_ = 0.4f;
  float agentSlope_ = 45.f;
  float voxelSize_ = 0.2f;
};

}  // namespace dreeve
