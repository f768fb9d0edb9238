#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RaycastHit.h"

namespace dreeve {

class Collider;
class Rigidbody;
class Joint;

/// The engine's physics system over Bullet (one per engine, `Engine::System<PhysicsWorld>()`).
///
/// Each fixed step (`FixedStep`, after the components' `FixedUpdate`):
///  1. re-parented colliders find their body again; static colliders and triggers whose transform or
///     layer changed, and kinematic bodies, take their transforms' poses (kinematic bodies their
///     `MovePosition` targets); dynamic bodies whose transform was moved by code are placed there;
///  2. Bullet steps by `Time::kFixedDeltaTime`;
///  3. dynamic bodies write their poses to their transforms (interpolated ones after the frame's last step);
///  4. trigger pairs are found and `OnTriggerExit`, `OnTriggerEnter`, then `OnTriggerStay` are sent,
///     pair by pair in collider registration order, to every enabled component of both objects.
///     Enter comes in the first step a pair touches, stay in each later step while it touches, exit
///     in the first step it does not. A pair reports only when one side is a trigger, at least one
///     side belongs to a rigid body (kinematic or not), the two are not parts of the same body, and
///     their layers collide in the settings. A callback that disables or destroys a collider stops
///     the events still queued for it.
///  5. `OnCollisionExit`, then `OnCollisionEnter`, for pairs of solid colliders that stopped or started
///     touching (one side on a body), in the same order and to the same components.
/// Components register themselves from `OnEnable`/`OnDisable`; game code uses `Physics` and the
/// components, not this class.
class PhysicsWorld final : public EngineSystem {
 public:
  static constexpr int kOrder = SystemOrder::Physics;

  PhysicsWorld();
  ~PhysicsWorld() override;

  void FixedStep() override;

  PhysicsSettings& Settings() { return settings_; }
  /// Loads layers and collision matrix from a project file; on failure logs the error (file and
  /// field path), keeps the current settings and returns false.
  bool LoadProjectSettings(const std::filesystem::path& file);
  /// Applies changed settings (collision matrix) to the pairs already made, at the next step.
  void SettingsChanged();

  int OverlapSphere(const Vector3& position, float radius, std::span<Ref<Collider>> results, int layerMask,
                    QueryTriggerInteraction triggers);
  int OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                 std::span<Ref<Collider>> results, int layerMask, QueryTriggerInteraction triggers);
  bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
               QueryTriggerInteraction triggers, RaycastHit& hit);
  void SyncTransforms();

  /// Counts, for tests and status lines.
  std::size_t ColliderCount() const;
  std::size_t BodyCount() const;
  std::size_t ConstraintCount() const;

  // Used by the components.
  void Register(Collider& c);
  void Unregister(Collider& c);
  void ColliderChanged(Collider& c);
  void Register(Rigidbody& b);
  void Unregister(Rigidbody& b);
  void BodyChanged(Rigidbody& b);
  void ApplyForce(Rigidbody& b, const Vector3& force, int mode);
  void SetBodyVelocity(Rigidbody& b, const Vector3* linear, const Vector3* angular);
  Vector3 BodyVelocity(const Rigidbody& b, bool angular) const;
  bool BodyPose(const Rigidbody& b, Vector3& position, Quaternion& rotation) const;
  Rigidbody* AttachedBody(const Collider& c) const;
  void Register(Joint& j);
  void Unregister(Joint& j);
  void JointChanged(Joint& j);

 private:
  struct Impl;
  PhysicsSettings settings_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace dreeve
