#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace dreeve {
class TypeRegistry;
}

namespace Mining {

/// The look of a material piece: upright and at full scale whenever it is enabled (also at each
/// reuse from its pool), tilted and spinning while collectable, shrinking out when it expires.
/// Every tween it starts is linked to its object and ends when the object is destroyed.
class MaterialInteractionObjectView : public dreeve::Component {
 public:
  /// World rotation restored whenever the view is enabled.
  dreeve::Quaternion initRotation = dreeve::Math::Identity();
  /// Local scale restored whenever the view is enabled.
  dreeve::Vector3 initLocalScale{1.f};
  /// Spin axis (world) and speed in degrees per second.
  dreeve::Vector3 rotationAxis{0.f, 1.f, 0.f};
  float rotationSpeed = 90;
  /// Tilt about the x axis, in degrees, when the piece becomes collectable, and the seconds the
  /// tilt and the tilt back take.
  float tiltAngle = 45;
  float tiltDuration = 0.5f;
  /// Seconds of the shrink-out.
  float disappearDuration = 0.25f;

  /// True tilts the piece (the spin starts when the tilt has ended), false stops the spin and
  /// tilts it back; nothing when the value equals the current one (so a stop asked during the
  /// tilt does nothing, and the spin starts when that tilt ends).
  void PlayInteractionAnimation(bool isInteractive);
  /// Shrinks the view to zero, then runs `completion` (not when the object is destroyed or the
  /// tween is killed on the way).
  void PlayDisappearAnimation(std::function<void()> completion);
  /// Ends the view's tilt and shrink tweens without their completions.
  void KillTweens();

  bool IsInteractive() const { return isInteractive; }

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  dreeve::Tween rotationTween;
  dreeve::Tween scaleTween;
  bool isInteractive = false;
};

}  // namespace Mining
