/*
 * Redraws a row of price slots when the storage reports a change. Awake subscribes to the storage,
 * its reports reach UpdateUI, and the slots used are counted so that the rest can be switched off.
 * Two flags can hold a redraw back: one until the icon loader is injected, the other until the
 * storage moves to a new payment.
 */
#include "game/buildings/MaterialsUI.h"

#include "engine/content/TypeRegistry.h"
#include "engine/di/InjectionRegistry.h"
#include "game/buildings/MissingMaterials.h"

namespace Buildings {

void MaterialsUI::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<MaterialsUI>("MaterialsUI")
      .Field("materialsStorage", &MaterialsUI::materialsStorage)
      .Field("materialUIs", &MaterialsUI::materialUIs);
}

void MaterialsUI::RegisterInjection(dreeve::InjectionRegistry& injection) {
  injection.Method(&MaterialsUI::Construct);
}

void MaterialsUI::Awake() {
  MaterialsStorage* storage = materialsStorage.Get();
  if (storage == nullptr) return;
  stateChanged =
      storage->OnStateChanged.Subscribe([this](const GameData::IMaterialStackCollection& m) { UpdateUI(m); });
  containerFull = storage->OnContainerFull.Subscribe([this] { OnFull(); });
}

void MaterialsUI::Construct(GameUI::IIconLoader* loader) {
  iconLoader = loader;
  if (!changeBeforeLoader) return;
  changeBeforeLoader = false;
  if (const MaterialsStorage* storage = materialsStorage.Get()) UpdateUI(storage->ArrivedMaterials());
}

void MaterialsUI::UpdateUI(const GameData::IMaterialStackCollection& materials) {
  const MaterialsStorage* storage = materialsStorage.Get();
  if (hiddenAtFull) {
    // Units of the full payment still landing change nothing; a new payment is shown again.
    if (storage == nullptr || storage->Generation() == fullGeneration) return;
    hiddenAtFull = false;
  }
  // Checked after the full state, so changes to a hidden payment are not remembered for the
  // loader.
  if (iconLoader == nullptr) {
    changeBeforeLoader = true;
    return;
  }
  SetMaterialsEnabled(UpdateUIElements(materials));
}

int MaterialsUI::UpdateUIElements(const GameData::IMaterialStackCollection& materials) {
  const MaterialsStorage* storage = materialsStorage.Get();
  if (storage == nullptr) return 0;
  int filled = 0;
  // The walk yields only what is still lacking, so the entries close up: with the first material
  // met and the second 2 short, slot 0 shows the second.
  for (const GameData::MaterialStack& missing : MissingMaterials(&storage->FullPrice(), &materials)) {
    if (static_cast<std::size_t>(filled) >= materialUIs.size()) break;
    MaterialUI* slot = materialUIs[static_cast<std::size_t>(filled)].Get();
    if (slot != nullptr) {
      dreeve::Sprite* icon = iconLoader != nullptr ? iconLoader->GetMaterialIcon(missing.MaterialId) : nullptr;
      slot->SetEnabled(true);
      slot->SetValue(icon, missing.Amount);
    }
    // Counted even when the slot reference is empty, so the result stays in step with the slot
    // indices that SetMaterialsEnabled compares.
    ++filled;
  }
  return filled;
}

void MaterialsUI::SetMaterialsEnabled(int count) {
  for (std::size_t i = 0; i < materialUIs.size(); ++i)
    if (MaterialUI* slot = materialUIs[i].Get()) slot->SetEnabled(static_cast<int>(i) < count);
}

void MaterialsUI::OnFull() {
  const MaterialsStorage* storage = materialsStorage.Get();
  // A handler before this one may have started the storage's next payment already (a building
  // whose next stage keeps the view): that payment is shown, not hidden.
  if (storage != nullptr && !storage->IsFull()) return;
  SetMaterialsEnabled(0);
  // A change held for the loader must not be drawn over the hidden label when the loader arrives.
  changeBeforeLoader = false;
  hiddenAtFull = true;
  // UpdateUI compares this count with the storage's, so the label stays hidden until Initialize
  // raises it.
  fullGeneration = storage != nullptr ? storage->Generation() : 0;
}

}  // namespace Buildings
