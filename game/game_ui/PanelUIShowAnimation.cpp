/*
 * Scales a panel in and out through one shared tween: `Show` and `Hide` differ only in the target
 * they pass to `ScaleTo`, which replaces whatever was running.
 */
#include "game/game_ui/PanelUIShowAnimation.h"

#include "engine/content/Json.h"
#include "engine/content/ReadContext.h"
#include "engine/content/TypeRegistry.h"
#include "engine/tween/TransformTweens.h"
#include "game/buildings/EaseField.h"

namespace GameUI {

void PanelUIShowAnimation::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<PanelUIShowAnimation>("PanelUIShowAnimation")
      .Field("animationDuration", &PanelUIShowAnimation::animationDuration)
      .Min(0)
      .Reader({"easeType"}, [](PanelUIShowAnimation& show, const dreeve::Json& json, dreeve::ReadContext& ctx) {
        // The ease is written straight into the component's field by the reader borrowed from the
        // buildings code.
        Buildings::ReadEaseField(json, ctx, "easeType", show.easeType);
      });
}

void PanelUIShowAnimation::Show(std::function<void()> onComplete) {
  ScaleTo(1.f, std::move(onComplete));
}

void PanelUIShowAnimation::Hide(std::function<void()> onComplete) {
  ScaleTo(0.f, std::move(onComplete));
}

void PanelUIShowAnimation::ScaleTo(float scale, std::function<void()> onComplete) {
  // A show and a hide running together would fight over the scale; the later one wins.
  running.Kill();
  running = dreeve::DOScale(transform(), scale, animationDuration).SetEase(easeType).SetLink(gameObject());
  // An empty callback is not attached, because calling an empty `std::function` throws
  // `std::bad_function_call`.
  if (onComplete) running.OnComplete(std::move(onComplete));
}

}  // namespace GameUI
