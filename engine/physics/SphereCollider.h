#pragma once

#include "engine/physics/Collider.h"

namespace dreeve {

class Registries;

/// A sphere of `radius` around `center`.
class SphereCollider final : public Collider {
  friend void RegisterPhysics(Registries& registries);

 public:
  SphereCollider() : Collider(ColliderShape::Sphere) {}

  float radius() const { return radius_; }
  /// Negative radii are taken as 0.
  void SetRadius(float radius) {
    radius_ = radius < 0 ? 0 : radius;
    ShapeChanged();
  }

 private:
  float radius_ = 0.5f;
};

}  // namespace dreeve
