/*
 * Shows what a materials storage still lacks: its arrived materials are compared with the full
 * price, and the missing stacks fill the slots from the front while the rest are switched off.
 * `Awake` listens to the storage and `Construct` brings the icon loader; they may come in either
 * order, with `changeBeforeLoader` bridging the gap. A full storage ends the panel's work for good
 * through `OnFull`.
 */
#include "game/game_ui/PricePanelUI.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/di/InjectionRegistry.h"
#include "game/buildings/MissingMaterials.h"
#include "game/foundation/components/IntExtensions.h"

namespace GameUI {

void PricePanelUIPulseAnimation::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<PricePanelUIPulseAnimation>("PricePanelUIPulseAnimation")
      .Field("feedbackPlayer", &PricePanelUIPulseAnimation::feedbackPlayer)
      .Method("PlayAnimation", &PricePanelUIPulseAnimation::PlayAnimation);
}

void PricePanelUI::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<PricePanelUI>("PricePanelUI")
      .Field("materialsStorage", &PricePanelUI::materialsStorage)
      .Field("materialInfoUIs", &PricePanelUI::materialInfoUIs)
      .Field("pricePanelUiPulseAnimation", &PricePanelUI::pricePanelUiPulseAnimation);
}

void PricePanelUI::RegisterInjection(dreeve::InjectionRegistry& injection) {
  injection.Method(&PricePanelUI::Construct);
}

void PricePanelUI::Awake() {
  Buildings::MaterialsStorage* storage = materialsStorage.Get();
  if (storage == nullptr) return;
  stateChanged =
      storage->OnStateChanged.Subscribe([this](const GameData::IMaterialStackCollection& m) { UpdateUI(m); });
  containerFull = storage->OnContainerFull.Subscribe([this] { OnFull(); });
  // A storage whose payment began before the panel existed raised its state when nobody listened.
  if (storage->Generation() > 0 && storage->HasPrice()) {
    // A storage that is already full takes the same path as the event, so the panel also finishes
    // and drops its listeners.
    if (storage->IsFull())
      OnFull();
    else
      UpdateUI(storage->ArrivedMaterials());
  }
}

void PricePanelUI::OnDestroy() {
  // Both callbacks capture `this`, so they must end with the panel.
  stateChanged.Reset();
  containerFull.Reset();
}

void PricePanelUI::Construct(IIconLoader* loader) {
  iconLoader = loader;
  // Without a change waiting there is nothing to redraw; the next storage change will find the
  // loader set.
  if (!changeBeforeLoader || iconLoader == nullptr) return;
  changeBeforeLoader = false;
  // The change seen before the loader may be long replaced: show the storage as it is now.
  if (const Buildings::MaterialsStorage* storage = materialsStorage.Get(); storage != nullptr && !finished)
    UpdateUI(storage->ArrivedMaterials());
}

void PricePanelUI::UpdateUI(const GameData::IMaterialStackCollection& materials) {
  if (finished) return;
  if (iconLoader == nullptr) {
    // Remembers only that a change came, not its materials, since `Construct` reads the storage
    // again.
    changeBeforeLoader = true;
    return;
  }
  SetMaterialsEnabled(UpdateUIElements(materials));
}

// Returns how many leading slots are in use, which `SetMaterialsEnabled` takes as its limit: with
// two missing stacks and four slots it returns 2, so slots 0 and 1 stay on and 2 and 3 go off.
int PricePanelUI::UpdateUIElements(const GameData::IMaterialStackCollection& materials) {
  const Buildings::MaterialsStorage* storage = materialsStorage.Get();
  if (storage == nullptr || iconLoader == nullptr) return 0;
  int filled = 0;
  for (const GameData::MaterialStack& missing : Buildings::MissingMaterials(&storage->FullPrice(), &materials)) {
    // Stacks beyond the last slot are not shown, and the index below stays in range.
    if (static_cast<std::size_t>(filled) >= materialInfoUIs.size()) break;
    if (MaterialInfoUI* slot = materialInfoUIs[static_cast<std::size_t>(filled)].Get()) {
      dreeve::Sprite* icon = iconLoader->GetMaterialIcon(missing.MaterialId);
      slot->gameObject()->SetActive(true);
      slot->SetIcon(icon);
      slot->SetAmountValue(Foundation::IntExtensions::FormatAmount(missing.Amount));
      if (PricePanelUIPulseAnimation* pulse = pricePanelUiPulseAnimation.Get()) pulse->PlayAnimation();
    }
    // Counted even when the slot's reference is empty, so the count keeps matching slot positions.
    ++filled;
  }
  return filled;
}

void PricePanelUI::SetMaterialsEnabled(int count) {
  for (std::size_t i = 0; i < materialInfoUIs.size(); ++i)
    if (MaterialInfoUI* slot = materialInfoUIs[i].Get()) slot->gameObject()->SetActive(static_cast<int>(i) < count);
}

void PricePanelUI::OnFull() {
  SetMaterialsEnabled(0);
  // Keeps a loader that arrives later from drawing the slots again, as both `Construct` and
  // `UpdateUI` test it.
  finished = true;
  changeBeforeLoader = false;
  stateChanged.Reset();
  containerFull.Reset();
}

}  // namespace GameUI
