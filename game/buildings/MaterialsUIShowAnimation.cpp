/*
 * Builds one scale tween in Awake and lets the trigger's enter and exit events run it forward or
 * backward. OnEnable takes the listeners and OnDisable drops them, while the tween itself stays.
 */
#include "game/buildings/MaterialsUIShowAnimation.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "game/buildings/EaseField.h"

namespace Buildings {

void MaterialsUIShowAnimation::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<MaterialsUIShowAnimation>("MaterialsUIShowAnimation")
      .Field("triggerEvents", &MaterialsUIShowAnimation::triggerEvents)
      .Field("animationDuration", &MaterialsUIShowAnimation::animationDuration)
      .Min(0)
      .Reader({"easeType"}, [](MaterialsUIShowAnimation& show, const dreeve::Json& json, dreeve::ReadContext& ctx) {
        ReadEaseField(json, ctx, "easeType", show.easeType);
      });
}

void MaterialsUIShowAnimation::Awake() {
  transform()->SetLocalScale(dreeve::Vector3(0.f));
  tweenAnimation = dreeve::DOScale(transform(), 1.f, animationDuration);
  // Kept after it completes, so the same tween can be played back on exit; the link ties it to the
  // object's life.
  tweenAnimation.SetEase(easeType).SetLink(gameObject()).SetAutoKill(false);
  // Leaves the tween at its start, so the label stays at scale 0 until the first enter event.
  tweenAnimation.Rewind();
}

void MaterialsUIShowAnimation::OnEnable() {
  Foundation::TriggerEvents* trigger = triggerEvents.Get();
  if (trigger == nullptr) return;
  entered = trigger->onTriggerEnter.AddListener([this](dreeve::Collider*) { tweenAnimation.PlayForward(); });
  left = trigger->onTriggerExit.AddListener([this](dreeve::Collider*) { tweenAnimation.PlayBackwards(); });
}

void MaterialsUIShowAnimation::OnDisable() {
  // Events raised while the component is disabled do not reach the tween.
  entered.Reset();
  left.Reset();
}

}  // namespace Buildings
