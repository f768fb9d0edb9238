#pragma once

#include "engine/physics/Collider.h"

namespace dreeve {

class Registries;

/// A box of full edge lengths `size` around `center`, turned with its object.
class BoxCollider final : public Collider {
  friend void RegisterPhysics(Registries& registries);

 public:
  BoxCollider() : Collider(ColliderShape::Box) {}

  Vector3 size() const { return size_; }
  /// Negative edge lengths are taken by their absolute value.
  void SetSize(const Vector3& size) {
    size_ = glm::abs(size);
    ShapeChanged();
  }

 private:
  Vector3 size_{1.f};
};

}  // namespace dreeve
