#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/di/IInjectable.h"
#include "game/buildings/MaterialsStorage.h"
#include "game/contracts/IIconLoader.h"
#include "game/contracts/MaterialInfoUI.h"
#include "game/game_data/IMaterialStackCollection.h"
#include "game/game_ui/PricePanelUIPulseAnimation.h"

namespace dreeve {
class TypeRegistry;
class InjectionRegistry;
}  // namespace dreeve

namespace GameUI {

/// A panel on a canvas showing what a storage still lacks of its price: one slot (an icon and a
/// short amount, "1.5K") per missing material in price order, with a pulse per filled slot at
/// each refresh; lines beyond the last slot are not shown. It reads the arrived collection the
/// storage hands to its state changes, so the amounts count down as the pieces land.
///
/// The panel listens to its storage from its creation until the storage is full (every slot then
/// goes off and the panel follows it no more) or the panel is destroyed. A state change that comes
/// before the icon loader is injected (the level injects after its objects are made), or a
/// payment that began before the panel was made, is shown when the loader arrives, from
/// the storage's arrived collection as it is then.
class PricePanelUI : public dreeve::Component, public TolvarGames::Utils::IInjectable {
 public:
  dreeve::Ref<Buildings::MaterialsStorage> materialsStorage;
  /// The slots in display order; empty entries are skipped but keep their place.
  std::vector<dreeve::Ref<MaterialInfoUI>> materialInfoUIs;
  /// May be null (no pulse).
  dreeve::Ref<PricePanelUIPulseAnimation> pricePanelUiPulseAnimation;

  /// The injection method. The loader is a global service that outlives the panel.
  void Construct(IIconLoader* iconLoader);
  /// The storage's state-change handler: refreshes the slots from `materials` (for this call).
  void UpdateUI(const GameData::IMaterialStackCollection& materials);
  /// The storage's full handler: every slot off, and the panel stops listening.
  void OnFull();
  /// Fills the slots from what `materials` lacks of the storage's price; the number filled.
  /// Needs the loader: without it nothing is filled (0).
  int UpdateUIElements(const GameData::IMaterialStackCollection& materials);
  /// Slot i's object is active when i < `count`, inactive otherwise.
  void SetMaterialsEnabled(int count);

  /// True once the storage was full and the panel let it go.
  bool Finished() const { return finished; }

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);
  static void RegisterInjection(dreeve::InjectionRegistry& injection);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  IIconLoader* iconLoader = nullptr;
  dreeve::Subscription stateChanged;
  dreeve::Subscription containerFull;
  bool changeBeforeLoader = false;
  bool finished = false;
};

}  // namespace GameUI
