/*
 * Passes icon, text, fill and visibility on to the UI parts that two references lead to. Each
 * setter looks its target up again on every call and ends without effect where a link on the way
 * is empty.
 */
#include "game/buildings/ProductionMaterialContainerUI.h"

#include <utility>

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"

namespace Buildings {

void ProductionMaterialContainerUI::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<ProductionMaterialContainerUI>("ProductionMaterialContainerUI")
      .Field("materialInfoUi", &ProductionMaterialContainerUI::materialInfoUi)
      .Field("progressBarUi", &ProductionMaterialContainerUI::progressBarUi);
}

// A null icon is passed on like any other, not skipped.
void ProductionMaterialContainerUI::SetMaterialIcon(dreeve::Sprite* icon) {
  if (GameUI::MaterialInfoUI* slot = materialInfoUi.Get())
    if (dreeve::Image* image = slot->icon.Get()) image->SetSprite(icon);
}

void ProductionMaterialContainerUI::SetAmountDescription(std::string text) {
  if (GameUI::MaterialInfoUI* slot = materialInfoUi.Get())
    if (dreeve::Text* amount = slot->amount.Get()) amount->SetText(std::move(text));
}

void ProductionMaterialContainerUI::SetProgressValue(float value) {
  if (ProgressBarUI* bar = progressBarUi.Get())
    if (dreeve::Image* image = bar->progressImage.Get()) image->SetFillAmount(value);
}

void ProductionMaterialContainerUI::SetProgressBarActive(bool value) {
  // Only the object's active state changes here; the fill amount is not reset.
  if (ProgressBarUI* bar = progressBarUi.Get()) bar->gameObject()->SetActive(value);
}

}  // namespace Buildings
