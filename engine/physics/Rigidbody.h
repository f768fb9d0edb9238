#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace dreeve {

class Registries;

class PhysicsWorld;

enum class ForceMode {
  Force,          ///< newtons, applied over the next physics step
  Impulse,        ///< an instant change of momentum (mass-dependent)
  VelocityChange  ///< an instant change of velocity (mass-independent)
};

enum class RigidbodyInterpolation {
  None,        ///< the transform shows the pose of the last physics step
  Interpolate  ///< the transform shows the pose between the last two steps, by the time left over
};

/// A simulated body made of the colliders on its object and its descendants (those without a nearer
/// body of their own). Dynamic bodies move under gravity, contacts, forces and joints and write
/// their pose to the transform after each physics step; kinematic bodies follow their transform (or
/// `MovePosition`/`MoveRotation`) before each step and push dynamic ones. The body's origin is its
/// object's origin. Settings may be changed at any time; they reach the world before the next step.
class Rigidbody final : public Component {
  friend void RegisterPhysics(Registries& registries);

 public:
  Rigidbody() = default;
  ~Rigidbody() override;

  float mass() const { return mass_; }
  /// Values below 1e-7 are taken as 1e-7.
  void SetMass(float mass);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  bool isKinematic() const { return isKinematic_; }
  /// Switching keeps the current pose; a body that becomes dynamic starts at rest.
  void SetIsKinematic(bool kinematic);
  RigidbodyInterpolation interpolation() const { return interpolation_; }
  void SetInterpolation(RigidbodyInterpolation mode);

  Vector3 velocity() const;
  void SetVelocity(const Vector3& v);
  /// Radians per second.
  Vector3 angularVelocity() const;
  void SetAngularVelocity(const Vector3& w);

  /// The body's pose in the world as of the last physics step (or the transform's when not simulated).
  Vector3 position() const;
  Quaternion rotation() const;
  /// Moves the body to `p` in the next physics step: a kinematic body sweeps there (pushing dynamic
  /// bodies), a dynamic one is placed there.
  void MovePosition(const Vector3& p);
  void MoveRotation(const Quaternion& q);
  /// Ignored on kinematic bodies. An impulse or velocity change acts at once; a force over the next step.
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  void Changed();

  float mass_ = 1.f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
  Vector3 velocity_{0.f}, angularVelocity_{0.f};  // used while not in the world
  std::optional<Vector3> movePosition_;
  std::optional<Quaternion> moveRotation_;
  Vector3 pendingForce_{0.f};
  std::uint64_t proxy_ = 0;
};

}  // namespace dreeve
