#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace dreeve {

class Registries;

class Rigidbody;
class PhysicsWorld;

enum class ColliderShape { Sphere, Box, Capsule };

/// Base of the physics shapes. While the component is enabled and its object active, the collider
/// is in the physics world: queries find it, triggers report it, and when it is not a trigger it
/// takes part in contacts. Disabling or destroying it takes it out of every query and pair at once;
/// pairs it was in end without an exit event, so enabling it again inside a trigger raises a new
/// enter.
///
/// It belongs to the nearest enabled `Rigidbody` on its object or an ancestor (a compound part of
/// that body); without one it is static and follows its transform before each physics step.
/// Shapes scale with the transform's lossy scale (spheres and capsule radii by the largest axis).
class Collider : public Component {
  friend void RegisterPhysics(Registries& registries);

 public:
  ~Collider() override;

  ColliderShape Shape() const { return shape_; }
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  /// Centre of the shape in the object's local space.
  Vector3 center() const { return center_; }
  void SetCenter(const Vector3& center);

  /// The body this collider is part of, or null when it is static or not in the world. Valid for
  /// the current call.
  Rigidbody* attachedRigidbody() const;

 protected:
  explicit Collider(ColliderShape shape) : shape_(shape) {}
  /// Subclasses call this when a dimension changes; the world rebuilds the shape before its next use.
  void ShapeChanged();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  ColliderShape shape_;
  bool isTrigger_ = false;
  Vector3 center_{0.f};
  std::uint64_t proxy_ = 0;  // key of the world's record while registered, 0 otherwise
};

}  // namespace dreeve
