#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "game/foundation/components/IOverlapExit.h"
#include "game/game_ui/MeshOutline.h"

namespace dreeve {
class TypeRegistry;
}

namespace GameUI {

/// Flashes a mesh's outline from `defaultColor` to `blinkColor` and back over `blinkDuration`
/// once per approach of the player: `PlayBlinkAnimationOnceAtOverlap` (bound in content to an
/// overlap sensor, which calls it every frame the player is near) blinks only the first time
/// until `OnExit` (the player has left the sensor's sphere) or the next enable. A new blink ends
/// the one still running. The tweens die with the object.
class OutlineBlink : public dreeve::Component, public Foundation::IOverlapExit {
 public:
  float blinkDuration = 0.5f;
  dreeve::Ref<MeshOutline> meshOutline;
  dreeve::Color defaultColor = dreeve::Color::White();
  dreeve::Color blinkColor{1.f, 0.f, 0.f, 1.f};
  bool wasPlayedOnceAtOverlap = false;

  /// Blinks unless it has blinked since the last exit or enable.
  void PlayBlinkAnimationOnceAtOverlap();
  /// The player left: the next approach blinks again.
  void OnExit() override;
  /// Back to the resting state: not yet played, the outline in `defaultColor`.
  virtual void Refresh();
  /// Starts the blink; answers it.
  virtual dreeve::Tween PlayBlinkAnimation();
  /// The colour flash alone: to `blinkColor` over half the duration, back over the other half.
  dreeve::Tween PlayColorAnimation();

  /// Blinks started so far.
  int BlinkCount() const { return blinkCount; }

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);

 protected:
  void OnEnable() override;

 private:
  dreeve::Tween blink;
  int blinkCount = 0;
};

/// The blink with a hop: the object jumps `jumpHeight` off `initLocalPosition` and lands back on
/// it while the outline flashes; at rest it stands at `initLocalPosition`.
class OutlineBlinkWithJump : public OutlineBlink {
 public:
  dreeve::Vector3 initLocalPosition{0.f, 0.f, 0.f};
  float jumpHeight = 0.5f;

  void Refresh() override;
  dreeve::Tween PlayBlinkAnimation() override;
  /// One hop from `initLocalPosition` back onto it over the blink's duration (in-out-back).
  dreeve::Tween PlayLocalJumpAnimation();

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);
};

}  // namespace GameUI
