#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace dreeve {

class Registries;

enum class NavMeshObstacleShape { Box, Capsule };

/// A blocker for the navigation mesh. While enabled (and its object active) with `carving` on, it
/// cuts its shape, widened by the agent radius, out of the mesh; switching it on or off, or moving
/// it, is applied by the end of the frame. Without carving it has no effect on the mesh. A box turns
/// only about Y with its object; a capsule is an upright cylinder of `radius` and `height`.
class NavMeshObstacle final : public Component {
  friend void RegisterNav(Registries& registries);

 public:
  ~NavMeshObstacle() override;

  NavMeshObstacleShape shape() const { return shape_; }
  void SetShape(NavMeshObstacleShape s);
  Vector3 center() const { return center_; }
  void SetCenter(const Vector3& c);
  Vector3 size() const { return size_; }
  void SetSize(const Vector3& s);
  float radius() const { return radius_; }
  void SetRadius(float r);
  float height() const { return height_; }
  void SetHeight(float h);
  bool carving() const { return carving_; }
  void SetCarving(bool carve);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavMeshSystem;
  void Changed();
  NavMeshObstacleShape shape_ = NavMeshObstacleShape::Box;
  Vector3 center_{0.f};
  Vector3 size_{1.f};
  float radius_ = 0.5f;
  float height_ = 2.f;
  bool carving_ = false;
  bool registered_ = false;
};

}  // namespace dreeve
