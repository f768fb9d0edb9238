#pragma once

#include <optional>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/di/IInjectable.h"
#include "game/buildings/MaterialsPriceAuthoring.h"
#include "game/buildings/MaterialsStorage.h"
#include "game/save_load/records/HalvernTileState.h"
#include "game/tiles/IValidatable.h"
#include "game/tiles/TileStateProvider.h"
#include "game/tiles/TileStatistics.h"

namespace dreeve {
class TypeRegistry;
class InjectionRegistry;
}  // namespace dreeve

namespace Tiles {

/// The game's state of one tile: open or not, and what was paid. It binds the state's materials to
/// the tile's storage (the storage commits into them) and raises `OnTileOpened(forced)` when the
/// tile opens; `forced` is true while a state is being applied (at wake, or from a record), false
/// for an opening the player paid.
///
/// The authored default is applied when the object wakes. A storage that is full once the state is
/// applied (an empty price, or a record that paid it all) opens the tile, forced: at wake nobody
/// listens to the storage yet, so its full event alone would leave the tile closed for good. The
/// price is authored data, ready when the scene's objects wake, also on a child object.
class TileStateApi : public TolvarGames::TileMapSystem::TileStateProviderT<SaveLoad::HalvernTileState>,
                     public TolvarGames::TileMapSystem::Interfaces::IValidatable,
                     public TolvarGames::Utils::IInjectable {
 public:
  /// Raised with `forced` when the tile opens (only with subscribers); subscribers run in the
  /// order in which they subscribed.
  dreeve::Event<bool> OnTileOpened;
  dreeve::Ref<Buildings::MaterialsStorage> container;
  dreeve::Ref<Buildings::MaterialsPriceAuthoring> priceAuthoring;
  /// Counts the paid openings when set (injected; a global service that outlives the tile).
  TileStatistics* statistics = nullptr;

  bool IsOpen() const { return State().IsOpen(); }
  /// True only while a state is being applied.
  bool Forced() const { return forced; }

  void ApplyState(SaveLoad::HalvernTileState& value) override;
  /// True for a tile open by default (as authored); otherwise the price's own validation ("Empty Price!",
  /// "Invalid Price!"); false with an error when the tile has no price at all.
  bool ValidateWithLog() override;
  /// Tool reset: the first storage and price on active objects under the tile.
  void Reset();

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);
  static void RegisterInjection(dreeve::InjectionRegistry& injection);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnContainerFull();
  void RaiseOpened(bool isForced);

  bool forced = false;
  /// The default's open flag as the content gave it: waking may open the tile already (a full
  /// storage), and validation judges the authored tile.
  std::optional<bool> authoredOpen;
  dreeve::Subscription fullSubscription;
};

}  // namespace Tiles
