#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/di/IInjectable.h"
#include "game/buildings/MaterialUI.h"
#include "game/buildings/MaterialsStorage.h"
#include "game/contracts/IIconLoader.h"
#include "game/game_data/IMaterialStackCollection.h"

namespace dreeve {
class TypeRegistry;
class InjectionRegistry;
}  // namespace dreeve

namespace Buildings {

/// A price label in the world above a tile or a building stage: a row of slots, each an icon and
/// a number, showing what the storage still lacks of its price, one slot per material (at its
/// largest price line), in price order. It reads the arrived collection, so the numbers count
/// down as the pieces land; lines beyond the last slot are not shown.
///
/// When the storage is full every slot goes off and later arrivals of that payment no longer reach
/// the label; a new payment of the same storage (its `Initialize`: a building whose next stage
/// keeps the view) shows the new price. A state change before the icon loader is injected is shown
/// when the loader arrives, from the storage's arrived collection then.
class MaterialsUI : public dreeve::Component, public TolvarGames::Utils::IInjectable {
 public:
  dreeve::Ref<MaterialsStorage> materialsStorage;
  std::vector<dreeve::Ref<MaterialUI>> materialUIs;

  /// The injection method; the loader is global and outlives the label.
  void Construct(GameUI::IIconLoader* iconLoader);
  /// The storage's state-change handler.
  void UpdateUI(const GameData::IMaterialStackCollection& materials);
  /// The storage's full handler: every slot off for the rest of the payment.
  void OnFull();
  /// Slot i is on when i < `count`, off otherwise.
  void SetMaterialsEnabled(int count);
  /// Fills the slots from what `materials` lacks of the price; the number of slots filled.
  int UpdateUIElements(const GameData::IMaterialStackCollection& materials);

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);
  static void RegisterInjection(dreeve::InjectionRegistry& injection);

 protected:
  void Awake() override;

 private:
  GameUI::IIconLoader* iconLoader = nullptr;
  dreeve::Subscription stateChanged;
  dreeve::Subscription containerFull;
  /// The storage's payment (`Generation`) that was full, while the label ignores it.
  unsigned fullGeneration = 0;
  bool hiddenAtFull = false;
  bool changeBeforeLoader = false;
};

}  // namespace Buildings
