/*
 * Projects points between world, viewport and screen space with a pinhole model, and enters the
 * camera in the effects system while it is enabled. World points pass through the camera's local
 * space to viewport coordinates, then to pixels; the way back runs the same steps in reverse. The
 * screen conversions are compositions of the viewport ones, so the perspective arithmetic lives in
 * just two methods.
 */
#include "engine/fx/Camera.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/fx/EffectsSystem.h"
#include "engine/ui/Screen.h"

namespace dreeve {
namespace {

constexpr float kMinDepth = 1e-6f;

// Keeps the sign of a tiny depth, so a point barely behind the camera stays mirrored: -1e-8
// becomes -1e-6, while 0 becomes 1e-6.
float SafeDepth(float z) {
  if (std::fabs(z) >= kMinDepth) return z;
  return z < 0.f ? -kMinDepth : kMinDepth;
}

}  // namespace

Camera* Camera::main() {
  Engine* engine = Engine::TryCurrent();
  if (engine == nullptr) return nullptr;
  for (Camera* c : engine->System<EffectsSystem>().Cameras())
    if (c->gameObject()->CompareTag("MainCamera")) return c;
  return nullptr;
}

int Camera::pixelWidth() const {
  return Screen::width();
}
int Camera::pixelHeight() const {
  return Screen::height();
}
float Camera::aspect() const {
  // Both sides are cast before dividing; integer division would turn 1920 by 1080 into 1.
  return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

// With a 90 degree field of view tanHalf is 1. At aspect 2, a local point (5, 5, 10) gives ndc
// (0.25, 0.5) and so viewport (0.625, 0.75, 10). The returned z is the true local depth, not the
// clamped one used for dividing.
Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const Transform* t = transform();
  const Vector3 local = Math::Rotate(Math::Inverse(t->Rotation()), world - t->Position());
  const float depth = SafeDepth(local.z);
  const float tanHalf = std::tan(fieldOfView * 0.5f * Math::Deg2Rad);
  const float ndcX = local.x / (depth * tanHalf * aspect());
  const float ndcY = local.y / (depth * tanHalf);
  return {(ndcX + 1.f) * 0.5f, (ndcY + 1.f) * 0.5f, local.z};
}

// Undoes WorldToViewportPoint: (0.625, 0.75, 10) leads back to local (5, 5, 10) under the same
// view. At depth 0 x and y drop out and the result is the camera's own position.
Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
  const Transform* t = transform();
  const float tanHalf = std::tan(fieldOfView * 0.5f * Math::Deg2Rad);
  const float depth = viewport.z;
  const Vector3 local{(viewport.x * 2.f - 1.f) * depth * tanHalf * aspect(), (viewport.y * 2.f - 1.f) * depth * tanHalf,
                      depth};
  return t->Position() + Math::Rotate(t->Rotation(), local);
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
  return {screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight()), screen.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
  return {viewport.x * static_cast<float>(pixelWidth()), viewport.y * static_cast<float>(pixelHeight()), viewport.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

void Camera::OnEnable() {
  Engine::Current().System<EffectsSystem>().Register(this);
}

void Camera::OnDisable() {
  if (Engine* e = Engine::TryCurrent()) e->System<EffectsSystem>().Unregister(this);
}

}  // namespace dreeve
