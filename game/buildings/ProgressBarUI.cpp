/*
 * Forwards a fill amount and a colour to one image, looked up on each call; without an image both
 * calls do nothing, and no value is kept for later.
 */
#include "game/buildings/ProgressBarUI.h"

#include "engine/content/TypeRegistry.h"

namespace Buildings {

void ProgressBarUI::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<ProgressBarUI>("ProgressBarUI").Field("progressImage", &ProgressBarUI::progressImage);
}

void ProgressBarUI::SetFillAmount(float value) {
  if (dreeve::Image* image = progressImage.Get()) image->SetFillAmount(value);
}

void ProgressBarUI::SetFillColor(const dreeve::Color& color) {
  if (dreeve::Image* image = progressImage.Get()) image->SetColor(color);
}

}  // namespace Buildings
