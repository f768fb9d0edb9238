#pragma once

#include "engine/physics/Collider.h"

namespace dreeve {

class Registries;

/// A capsule around `center` along a local axis (`direction` 0 = X, 1 = Y, 2 = Z); `height` is the
/// full length including both caps and is never taken below twice the radius.
class CapsuleCollider final : public Collider {
  friend void RegisterPhysics(Registries& registries);

 public:
  CapsuleCollider() : Collider(ColliderShape::Capsule) {}

  float radius() const { return radius_; }
  void SetRadius(float radius) {
    radius_ = radius < 0 ? 0 : radius;
    ShapeChanged();
  }
  float height() const { return height_; }
  void SetHeight(float height) {
    height_ = height < 0 ? 0 : height;
    ShapeChanged();
  }
  int direction() const { return direction_; }
  /// Values outside 0..2 are taken as 1 (Y).
  void SetDirection(int axis) {
    direction_ = (axis >= 0 && axis <= 2) ? axis : 1;
    ShapeChanged();
  }

 private:
  float radius_ = 0.5f;
  float height_ = 2.f;
  int direction_ = 1;
};

}  // namespace dreeve
