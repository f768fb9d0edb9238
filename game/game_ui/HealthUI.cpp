/*
 * Shows a health model's percentage on two fill images, one of which jumps to the new value while
 * the other slides after it. SetHealthBehaviour subscribes to the model, and HandleHealthChanged
 * redraws on each change, its sign choosing the image that jumps. Each image has its own tween
 * slot, which Slide clears before it starts a new one.
 */
#include "game/game_ui/HealthUI.h"

#include <functional>

#include "engine/content/TypeRegistry.h"
#include "engine/tween/Tweens.h"

namespace GameUI {

void HealthUI::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<HealthUI>("HealthUI")
      .Field("healthChangeDuration", &HealthUI::healthChangeDuration)
      .Min(0)
      .Field("healthUiImage", &HealthUI::healthUiImage)
      .Field("damageViewImage", &HealthUI::damageViewImage)
      .Field("root", &HealthUI::root);
}

void HealthUI::SetHealthBehaviour(std::shared_ptr<Player::IHealthBehaviour> model) {
  // One model at a time: the earlier model's changes must not move this bar any more.
  healthChanged.Reset();
  healthBehaviour = std::move(model);
  if (healthBehaviour == nullptr) return;
  healthChanged = healthBehaviour->OnHealthChanged().Subscribe([this](int delta) { HandleHealthChanged(delta); });
  // Draws the new model's present state at once, without waiting for its first change.
  HandleHealthChanged(0);
}

void HealthUI::HandleHealthChanged(int delta) {
  if (healthBehaviour == nullptr) return;
  const float p = healthBehaviour->CurrentPercent();
  // The bar is visible only strictly between empty and full: 0.4 shows it, 0 and 1 hide it.
  if (dreeve::GameObject* bar = root.Get()) bar->SetActive(p > 0 && p < 1);
  dreeve::Image* health = healthUiImage.Get();
  dreeve::Image* trailing = damageViewImage.Get();
  // On a loss from 0.8 to 0.5 the health image drops to 0.5 at once and the damage image slides
  // down after it, leaving the lost part visible for a while. On a gain the roles swap.
  if (delta < 0) {
    healthSlide.Kill();  // a heal still sliding would lift the layer set here
    if (health != nullptr) health->SetFillAmount(p);
    Slide(trailing, damageSlide, p);
  } else {
    damageSlide.Kill();
    if (trailing != nullptr) trailing->SetFillAmount(p);
    Slide(health, healthSlide, p);
  }
}

void HealthUI::Slide(dreeve::Image* image, dreeve::Tween& slide, float fill) {
  // Ending the old slide first keeps two tweens from writing the same fill; the new one goes on
  // from the fill the image has now.
  slide.Kill();
  if (image == nullptr) return;
  dreeve::Ref<dreeve::Image> target(image);
  slide = dreeve::Tweens::To<float>([target] { return target ? target->fillAmount() : 0.f; },
                                    [target](const float& value) {
                                      if (dreeve::Image* i = target.Get()) i->SetFillAmount(value);
                                    },
                                    fill, healthChangeDuration)
              .SetEase(dreeve::Ease::InOutExpo)
              .SetLink(image);
}

}  // namespace GameUI
