#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "game/foundation/components/TriggerEvents.h"

namespace dreeve {
class TypeRegistry;
}

namespace Buildings {

/// Pops its object (a price label) up while something is inside its trigger and shrinks it when
/// it leaves: one scale tween 0 -> 1, made when the object wakes (scale 0), kept for the object's
/// life and played forward or backward from where it stands. Listens while enabled.
class MaterialsUIShowAnimation : public dreeve::Component {
 public:
  /// The trigger that detects the player.
  dreeve::Ref<Foundation::TriggerEvents> triggerEvents;
  float animationDuration = 0.2f;
  dreeve::Ease easeType = dreeve::Ease::InBounce;

  /// The scale tween (for tests; empty before the object woke).
  const dreeve::Tween& TweenAnimation() const { return tweenAnimation; }

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  dreeve::Tween tweenAnimation;
  dreeve::Subscription entered;
  dreeve::Subscription left;
};

}  // namespace Buildings
