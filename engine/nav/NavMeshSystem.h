#pragma once

#include <cstddef>
#include <memory>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/nav/NavMeshHit.h"

namespace dreeve {

class NavMeshAgent;
class NavMeshObstacle;
class NavMeshSurface;

/// The engine's navigation system over Recast/Detour (`Engine::System<NavMeshSystem>()`): one mesh
/// for all loaded scenes, built as a Detour tile cache so that carving obstacles can rebuild only the
/// tiles they touch, and one Detour crowd for the agents.
///
/// The crowd is sized to the agents that exist: it starts at `kMinCrowdCapacity` slots and doubles
/// when an agent joins a full crowd, moving every agent over with its whole state (position,
/// velocity, path and pending path request, parameters), so that game code sees no difference.
/// At the end of a frame in which it is at most a quarter full it is halved or more (down to the
/// minimum), so that a crowd emptied after a wave does not keep walking its empty slots.
///
/// In the frame: `Update` (after the components' `Update`) applies the velocities set this frame,
/// advances the crowd by the frame's game time and writes the agents' poses; `AfterEndOfFrame`
/// builds the mesh when surfaces changed and applies the obstacle changes of the frame, so the mesh
/// is current for the next frame. Game code uses `NavMesh` and the components.
class NavMeshSystem final : public EngineSystem {
 public:
  static constexpr int kOrder = SystemOrder::Navigation;
  /// Slots of the smallest crowd; there is no upper limit on agents.
  static constexpr int kMinCrowdCapacity = 8;
  /// Largest agent radius the crowd plans for; larger agents are treated as this size.
  static constexpr float kMaxAgentRadius = 2.f;

  NavMeshSystem();
  ~NavMeshSystem() override;

  void Update() override;
  void AfterEndOfFrame() override;

  /// Builds the mesh now from the surfaces of every loaded scene (what the scene loader calls after a
  /// scene activates; also for tests), with the enabled carving obstacles cut out, and puts the
  /// enabled agents back on it. Without surfaces (or walkable boxes) there is no mesh.
  void BuildNavMesh();
  bool HasNavMesh() const;
  bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask);
  /// Number of agents in the crowd (for benchmarks and status lines).
  std::size_t AgentCount() const;
  /// Slots of the current crowd (each crowd update walks all of them); 0 without a mesh. For tests
  /// and benchmarks.
  std::size_t CrowdCapacity() const;
  /// The Detour mesh (a `dtNavMesh*`), or null: only for benchmarks that compare this layer with
  /// Detour used directly. Valid until the next build.
  const void* NativeNavMesh() const;

  // Used by the components.
  void SurfacesChanged();
  void Register(NavMeshAgent& a);
  void Unregister(NavMeshAgent& a);
  void AgentChanged(NavMeshAgent& a);
  Vector3 AgentVelocity(const NavMeshAgent& a) const;
  void SetAgentVelocity(NavMeshAgent& a, const Vector3& v);
  void MoveAgent(NavMeshAgent& a, const Vector3& offset);
  bool WarpAgent(NavMeshAgent& a, const Vector3& position);
  bool SetAgentDestination(NavMeshAgent& a, const Vector3& target);
  void StopAgent(NavMeshAgent& a, bool stopped);
  void ResetAgentPath(NavMeshAgent& a);
  bool AgentHasPath(const NavMeshAgent& a) const;
  bool AgentPathPending(const NavMeshAgent& a) const;
  float AgentRemainingDistance(const NavMeshAgent& a) const;
  bool AgentOnNavMesh(const NavMeshAgent& a) const;
  void Register(NavMeshObstacle& o);
  void Unregister(NavMeshObstacle& o);
  void ObstacleChanged(NavMeshObstacle& o);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace dreeve
