#include "game/foundation/components/CheckScreenBorderPosition.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Screen.h"

namespace Foundation {
namespace {

// Lower bound first, then upper bound: with margins wider than half the screen the lower wins.
float ClampLowFirst(float value, float low, float high) {
  if (value < low) return low;
  if (value > high) return high;
  return value;
}

// Without a base size there is nothing to scale by: the margin counts in screen pixels.
float ScaledMargin(float screenSize, float baseSize, float delta) {
  return baseSize > 0 ? screenSize / baseSize * delta : delta;
}

}  // namespace

void CheckScreenBorderPosition::Awake() {
  startPosition = transform()->Position();
  camera = dreeve::Camera::main();
}

void CheckScreenBorderPosition::Update() {
  const float width = static_cast<float>(dreeve::Screen::width());
  const float height = static_cast<float>(dreeve::Screen::height());
  xCorrection = ScaledMargin(width, baseWidth, xCorrectionDelta);
  yCorrection = ScaledMargin(height, baseHeigh, yCorrectionDelta);

  const dreeve::Camera* cam = camera.Get();
  if (cam == nullptr) return;

  const dreeve::Vector3 p = cam->WorldToScreenPoint(startPosition);
  dreeve::Vector3 target = startPosition;
  if (p.x > 0 && p.x < width && p.y > 0 && p.y < height) {
    const dreeve::Vector3 clamped(ClampLowFirst(p.x, xCorrection, width - xCorrection),
                                  ClampLowFirst(p.y, yCorrection, height - yCorrection), p.z);
    target = cam->ScreenToWorldPoint(clamped);
  }
  const float share = dreeve::Math::Clamp01(repositionSpeed * dreeve::Time::deltaTime());
  dreeve::Transform* t = transform();
  t->SetPosition(dreeve::Math::Lerp(t->Position(), target, share));
}

}  // namespace Foundation
