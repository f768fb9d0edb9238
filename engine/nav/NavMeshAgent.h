#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace dreeve {

class Registries;

/// A character walking on the navigation mesh, one agent of the engine's Detour crowd. While enabled
/// (and its object active) the crowd moves it after the components' `Update` each frame and writes
/// its position (and, with `updateRotation`, its turn towards the walking direction) to the
/// transform; moving the transform by other means does not move the agent (use `Warp`).
///
/// An agent joins the mesh at the nearest point within about twice the crowd's largest radius of
/// where it is enabled; when none is found it is not on the mesh (`isOnNavMesh` false) until a
/// `Warp` succeeds. Path calls on an agent that is disabled or not on the mesh do nothing and
/// report failure.
class NavMeshAgent final : public Component {
  friend void RegisterNav(Registries& registries);

 public:
  ~NavMeshAgent() override;

  /// Top speed on a path, units per second.
  float speed() const { return speed_; }
  void SetSpeed(float s);
  /// Turning speed towards the walking direction, degrees per second.
  float angularSpeed() const { return angularSpeed_; }
  void SetAngularSpeed(float degreesPerSecond) { angularSpeed_ = degreesPerSecond; }
  /// Largest change of velocity per second (speeding up, braking, steering).
  float acceleration() const { return acceleration_; }
  void SetAcceleration(float a);
  float radius() const { return radius_; }
  void SetRadius(float r);
  float height() const { return height_; }
  void SetHeight(float h);
  /// Whether the agent turns its transform towards where it walks.
  bool updateRotation() const { return updateRotation_; }
  void SetUpdateRotation(bool on) { updateRotation_ = on; }

  /// The agent's current velocity. Setting it takes effect at once and holds for this frame's crowd
  /// update; in a frame in which nobody sets it again (and no path drives the agent) the agent brakes
  /// to rest at `acceleration`.
  Vector3 velocity() const;
  void SetVelocity(const Vector3& v);
  /// Moves the agent by `offset` at once, sliding along the mesh edges (it never leaves the mesh),
  /// without touching its path; the transform follows at once.
  void Move(const Vector3& offset);
  /// Places the agent at the mesh point nearest `position` at once and clears its path; false (and
  /// nothing changed) when no mesh point is near.
  bool Warp(const Vector3& position);
  /// Starts a walk to the mesh point nearest `target`; false when there is none near or the agent
  /// is not on the mesh. The path is planned during the next crowd update (`pathPending` until then).
  bool SetDestination(const Vector3& target);
  Vector3 destination() const { return destination_; }
  /// True from the first crowd update after `SetDestination` until `ResetPath` or `Warp`, including
  /// after arrival.
  bool hasPath() const;
  bool pathPending() const;
  /// Length of the rest of the path; 0 without a path; the straight distance while it is planned.
  float remainingDistance() const;
  /// Stopping halts the agent where it is and keeps its path; resuming walks it on.
  bool isStopped() const { return isStopped_; }
  void SetIsStopped(bool stopped);
  void ResetPath();
  bool isOnNavMesh() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavMeshSystem;
  void Changed();

  float speed_ = 3.5f;
  float angularSpeed_ = 120.f;
  float acceleration_ = 8.f;
  float radius_ = 0.5f;
  float height_ = 2.f;
  bool updateRotation_ = true;
  bool isStopped_ = false;
  bool hasDestination_ = false;
  Vector3 destination_{0.f};
  int slot_ = -1;  // index of the system's record while registered
};

}  // namespace dreeve
