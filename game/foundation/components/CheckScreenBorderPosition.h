#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/fx/Camera.h"

namespace Foundation {

/// Keeps the screen projection of an object's start position inside screen margins: an object whose
/// start projects onto the screen is drawn, a share per second, toward the nearest point inside the
/// margins; one whose start lies off screen is drawn back to its start.
class CheckScreenBorderPosition : public dreeve::Component {
 public:
  /// Margins in pixels at the base resolution.
  float xCorrectionDelta = 0;
  float yCorrectionDelta = 0;
  /// Share of the remaining way covered per second.
  float repositionSpeed = 1;
  /// The base resolution the margins refer to. A side of 0 or less means the margin is taken as
  /// screen pixels, unscaled.
  float baseWidth = 0;
  float baseHeigh = 0;

  float XCorrection() const { return xCorrection; }
  float YCorrection() const { return yCorrection; }
  dreeve::Vector3 StartPosition() const { return startPosition; }

 protected:
  /// Takes the start position and the main camera (which must exist by then; without one the
  /// component does nothing).
  void Awake() override;
  void Update() override;

 private:
  float xCorrection = 0;
  float yCorrection = 0;
  dreeve::Ref<dreeve::Camera> camera;
  dreeve::Vector3 startPosition{0.f};
};

}  // namespace Foundation
