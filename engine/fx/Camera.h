#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace dreeve {

class TypeRegistry;

/// A perspective camera. Headless, nothing is rendered; the camera gives the projections between
/// the world and the screen (`Screen` size, origin at the bottom left, y up) that game code needs.
///
/// Screen and viewport points carry the depth in z: the distance in world units in front of the
/// camera along its forward axis. A point behind the camera has a negative depth (its x and y
/// are then mirrored, as a pinhole projection gives). A depth of 0 is treated as a tiny positive
/// depth, so no projection divides by zero.
class Camera final : public Component {
 public:
  /// Vertical field of view in degrees; 60 by default.
  float fieldOfView = 60.f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.f;

  /// The first enabled camera (in enable order) on an active object tagged "MainCamera", or
  /// null. Valid for the current call.
  static Camera* main();

  int pixelWidth() const;
  int pixelHeight() const;
  /// Width over height of the screen.
  float aspect() const;

  /// World point to screen pixels (x, y) and depth (z).
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  /// Screen pixels (x, y) at depth z to a world point.
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  /// World point to viewport coordinates (0..1 across the screen) and depth.
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  /// Viewport coordinates (0..1) at depth z to a world point.
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Vector3 ScreenToViewportPoint(const Vector3& screen) const;
  Vector3 ViewportToScreenPoint(const Vector3& viewport) const;

  static void RegisterContentTypes(TypeRegistry& registry);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace dreeve
