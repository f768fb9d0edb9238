#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace dreeve {

class Registries;

class Rigidbody;
class PhysicsWorld;

enum class JointKind { Fixed, Character };

/// Base of the joints. A joint ties the `Rigidbody` on its own object to `connectedBody`. The
/// constraint is made at the next physics step from the bodies' poses at that moment (so a body
/// moved with `MovePosition` just before is held where it arrives), and goes as soon as either
/// body leaves the world (disabled or destroyed); a destroyed connected body reads as empty.
/// A joint without a connected body holds nothing.
class Joint : public Component {
  friend void RegisterPhysics(Registries& registries);

 public:
  ~Joint() override;

  JointKind Kind() const { return kind_; }
  /// Valid for the current call; null when none or destroyed.
  Rigidbody* connectedBody() const { return connectedBody_.Get(); }
  /// Rebuilds the constraint at the next step; null releases the connected body.
  void SetConnectedBody(Rigidbody* body);

 protected:
  explicit Joint(JointKind kind) : kind_(kind) {}
  void Changed();
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  JointKind kind_;
  Ref<Rigidbody> connectedBody_;
  std::uint64_t proxy_ = 0;
};

/// Holds the connected body rigidly in the relative pose it has when the joint is made.
class FixedJoint final : public Joint {
 public:
  FixedJoint() : Joint(JointKind::Fixed) {}
};

/// A ball-and-socket joint with a cone limit, for ragdoll bones: `anchor` is the pivot in the own
/// body's local space; the twist axis is the own body's local X axis.
class CharacterJoint final : public Joint {
  friend void RegisterPhysics(Registries& registries);

 public:
  CharacterJoint() : Joint(JointKind::Character) {}

  Vector3 anchor() const { return anchor_; }
  void SetAnchor(const Vector3& a) {
    anchor_ = a;
    Changed();
  }
  /// Degrees, both clamped to 0..180.
  float swingLimit() const { return swingLimit_; }
  void SetSwingLimit(float degrees) {
    swingLimit_ = Math::Clamp(degrees, 0, 180);
    Changed();
  }
  float twistLimit() const { return twistLimit_; }
  void SetTwistLimit(float degrees) {
    twistLimit_ = Math::Clamp(degrees, 0, 180);
    Changed();
  }

 private:
  Vector3 anchor_{0.f};
  float swingLimit_ = 40.f;
  float twistLimit_ = 20.f;
};

}  // namespace dreeve
