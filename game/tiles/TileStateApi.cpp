/*
 * Keeps one tile's open flag in step with its material storage and announces openings. A state
 * comes in through ApplyState, at wake or from a record, and is bound to the storage; a storage
 * that fills up later leads to OnContainerFull. Both paths write the flag before raising
 * OnTileOpened, because a listener such as TileVisualStateHandler reads the state back and gets
 * only the forced flag from the event.
 */
#include "game/tiles/TileStateApi.h"

#include "engine/content/ReadContext.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/InjectionRegistry.h"
#include "game/tiles/Tile.h"

namespace Tiles {

void TileStateApi::Awake() {
  InvokeInitState();
}

void TileStateApi::OnEnable() {
  if (Buildings::MaterialsStorage* storage = container.Get())
    fullSubscription = storage->OnContainerFull.Subscribe([this] { OnContainerFull(); });
}

void TileStateApi::OnDisable() {
  fullSubscription.Reset();
}

void TileStateApi::ApplyState(SaveLoad::HalvernTileState& value) {
  // Set before the storage is touched, so a full event heard during Initialize is passed on as
  // forced and not recorded as a paid opening.
  forced = true;
  if (Buildings::MaterialsStorage* storage = container.Get()) {
    storage->SetPriceComponent(priceAuthoring.Get());
    // The storage goes on committing into these materials, so the state object must outlive this
    // call; the provider base stores it in state before calling here.
    storage->Initialize(value.materials);
    // Whether or not the full event was heard: a storage full now is an open tile.
    if (storage->IsFull()) value.isOpen = true;
  }
  // A record with isOpen false whose materials already fill the storage reaches this line with
  // isOpen true, and so raises the event as well.
  if (value.IsOpen()) RaiseOpened(true);
  forced = false;
}

void TileStateApi::OnContainerFull() {
  State().isOpen = true;
  if (!forced && statistics != nullptr) {
    // The tile's id is preferred; an object without a Tile component is recorded under its own
    // name.
    const auto* tile = GetComponent<TolvarGames::TileMapSystem::Tile>();
    statistics->RecordOpened(tile != nullptr ? tile->Id() : gameObject()->Name());
  }
  RaiseOpened(forced);
}

void TileStateApi::RaiseOpened(bool isForced) {
  if (OnTileOpened.HasSubscribers()) OnTileOpened.Raise(isForced);
}

bool TileStateApi::ValidateWithLog() {
  // A tile authored closed with an empty price has its default object switched to open at wake,
  // yet authoredOpen still holds false, so its price is checked all the same.
  if (authoredOpen.value_or(defaultState->IsOpen())) return true;
  const Buildings::MaterialsPriceAuthoring* price = priceAuthoring.Get();
  if (price == nullptr) {
    dreeve::Log::Error("Empty Price!", this);
    return false;
  }
  return price->ValidateMaterialsWithLog();
}

void TileStateApi::Reset() {
  container = gameObject()->GetComponentInChildren<Buildings::MaterialsStorage>(false);
  priceAuthoring = gameObject()->GetComponentInChildren<Buildings::MaterialsPriceAuthoring>(false);
}

void TileStateApi::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<TileStateApi>("TileStateApi")
      .Base<TolvarGames::TileMapSystem::TileStateProvider>()
      .Field("container", &TileStateApi::container)
      .Field("priceAuthoring", &TileStateApi::priceAuthoring)
      // The authored default: {"isOpen": true}; its materials are never authored (every default
      // starts unpaid).
      .Reader({"defaultState"},
              [](TileStateApi& api, const dreeve::Json& json, dreeve::ReadContext& ctx) {
                auto it = json.find("defaultState");
                if (it == json.end()) return;
                auto scope = ctx.Enter("defaultState");
                ctx.RequireObject(*it);
                ctx.CheckKeys(*it, {"isOpen"});
                ctx.ReadOptional(*it, "isOpen", api.defaultState->isOpen);
                // Copied while reading, because the default object itself becomes the live state
                // at wake and its flag may change from then on.
                api.authoredOpen = api.defaultState->isOpen;
              })
      .Method("Reset", &TileStateApi::Reset);
}

void TileStateApi::RegisterInjection(dreeve::InjectionRegistry& injection) {
  injection.Field(&TileStateApi::statistics);
}

}  // namespace Tiles
