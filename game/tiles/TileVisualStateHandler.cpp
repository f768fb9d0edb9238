/*
 * Works out a tile's look from its state and hard lock and switches the scene parts to match.
 * Start shows the current look without animation; while the component is enabled, the opened and
 * unlocked events both lead to UpdateTileState, which derives the look afresh and takes only the
 * animation choice from the event. Each look is one row of switches applied at once by Switch,
 * followed by a task that shows or hides the interactable objects.
 */
#include "game/tiles/TileVisualStateHandler.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/tasks/Scheduler.h"
#include "game/tiles/Tile.h"

namespace Tiles {

namespace {

// An unset reference is skipped, so a tile may do without some of these objects.
void SetActive(const dreeve::Ref<dreeve::GameObject>& object, bool active) {
  if (dreeve::GameObject* go = object.Get()) go->SetActive(active);
}

}  // namespace

TileVisualStateHandler::TileVisualState TileVisualStateHandler::TileState() const {
  const TileStateApi* state = tileState.Get();
  // Open is tested before the lock, so an opened tile shows as Opened even while its lock still
  // holds. With neither reference set the answer is Closed.
  if (state != nullptr && state->IsOpen()) return TileVisualState::Opened;
  const TileHardLock* lock = tileHardLock.Get();
  if (lock != nullptr && lock->IsLocked()) return TileVisualState::Locked;
  return TileVisualState::Closed;
}

void TileVisualStateHandler::Start() {
  UpdateTileState(false);
}

void TileVisualStateHandler::OnEnable() {
  if (TileStateApi* state = tileState.Get())
    openedSubscription = state->OnTileOpened.Subscribe([this](bool forced) { HandleTileOpened(forced); });
  if (TileHardLock* lock = tileHardLock.Get())
    unlockedSubscription = lock->OnTileUnlocked.Subscribe([this](bool forced) { HandleTileUnlocked(forced); });
}

void TileVisualStateHandler::OnDisable() {
  openedSubscription.Reset();
  unlockedSubscription.Reset();
}

void TileVisualStateHandler::HandleTileOpened(bool forced) {
  UpdateTileState(!forced);
}

void TileVisualStateHandler::HandleTileUnlocked(bool forced) {
  // An unlocking does not force the closed look: a tile whose state is already open comes out as
  // Opened again.
  UpdateTileState(!forced);
}

void TileVisualStateHandler::UpdateTileState(bool animated) {
  switch (TileState()) {
    case TileVisualState::Opened:
      SetTileOpened(animated);
      break;
    case TileVisualState::Closed:
      SetTileClosed(animated);
      break;
    case TileVisualState::Locked:
      SetTileLocked(animated);
      break;
  }
}

// Callers fill Parts by position, so a change to the order of its fields has to be carried into
// the three rows below.
void TileVisualStateHandler::Switch(const Parts& parts) {
  SetActive(navObstacleObject, parts.obstacle);
  SetActive(interactionZoneObject, parts.zone);
  SetActive(materialStorageObject, parts.storage);
  SetActive(showUiHintZoneObject, parts.hint);
  if (TileInteractableObjects* objects = interactableObjects.Get()) {
    objects->SetInteractionEnabled(parts.interaction);
    objects->SetEnabledOnTileClosedMechanics(parts.closedLook);
  }
  if (TolvarGames::TileMapSystem::FogView* fog = fogView.Get()) fog->SetEnabled(parts.fog);
}

void TileVisualStateHandler::SetTileClosed(bool animated) {
  // In the field order of Parts, everything is on except interaction, the fifth value.
  Switch({true, true, true, true, false, true, true});
  // Clears the lock setting that an earlier SetTileLocked left on the fog, as happens after an
  // unlocking.
  if (TolvarGames::TileMapSystem::FogView* fog = fogView.Get()) fog->SetFogLocked(false);
  SetInteractablesObjectsActive(false, animated).Forget();
}

void TileVisualStateHandler::SetTileLocked(bool animated) {
  // Differs from the closed row in two places: the interaction zone and the hint zone are off,
  // while the storage object stays on.
  Switch({true, false, true, false, false, true, true});
  if (TolvarGames::TileMapSystem::FogView* fog = fogView.Get()) fog->SetFogLocked(true);
  SetInteractablesObjectsActive(false, animated).Forget();
}

void TileVisualStateHandler::SetTileOpened(bool animated) {
  // Interaction is the one switch left on. The fog is disabled here, so its lock setting is left
  // alone.
  Switch({false, false, false, false, true, false, false});
  SetInteractablesObjectsActive(true, animated).Forget();
}

void TileVisualStateHandler::SetFogActive(bool active, bool /*animated*/) {
  if (TolvarGames::TileMapSystem::FogView* fog = fogView.Get()) fog->SetEnabled(active);
}

dreeve::Task<> TileVisualStateHandler::SetInteractablesObjectsActive(bool active, bool animated) {
  // Bound before the wait, because the code after the delay reads members of this component.
  co_await dreeve::BindTo(this);
  // With a delay of 500, an animated opening has its obstacle and fog switched at once and its
  // objects enabled 500 ms later; without animation the wait is skipped.
  if (animated) co_await dreeve::DelayMs(showInteractablesDelayMilliseconds);
  if (TileInteractableObjects* objects = interactableObjects.Get()) objects->SetObjectEnabled(active, animated);
}

void TileVisualStateHandler::Reset() {
  const auto* tile = gameObject()->GetComponentInParent<TolvarGames::TileMapSystem::Tile>(false);
  // Without a tile above, all references keep their values. With one, the four component
  // references below are overwritten, while the obstacle, storage, hint and zone objects stay as
  // authored.
  if (tile == nullptr) return;
  dreeve::GameObject* root = tile->gameObject();
  tileState = root->GetComponentInChildren<TileStateApi>(false);
  tileHardLock = root->GetComponentInChildren<TileHardLock>(false);
  fogView = root->GetComponentInChildren<TolvarGames::TileMapSystem::FogView>(false);
  interactableObjects = root->GetComponentInChildren<TileInteractableObjects>(false);
}

void TileVisualStateHandler::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<TileVisualStateHandler>("TileVisualStateHandler")
      .Field("tileState", &TileVisualStateHandler::tileState)
      .Field("tileHardLock", &TileVisualStateHandler::tileHardLock)
      .Field("navObstacleObject", &TileVisualStateHandler::navObstacleObject)
      .Field("fogView", &TileVisualStateHandler::fogView)
      .Field("interactableObjects", &TileVisualStateHandler::interactableObjects)
      .Field("materialStorageObject", &TileVisualStateHandler::materialStorageObject)
      .Field("showUiHintZoneObject", &TileVisualStateHandler::showUiHintZoneObject)
      .Field("interactionZoneObject", &TileVisualStateHandler::interactionZoneObject)
      .Field("showInteractablesDelayMilliseconds", &TileVisualStateHandler::showInteractablesDelayMilliseconds)
      .Min(0)
      .Method("Reset", &TileVisualStateHandler::Reset);
}

}  // namespace Tiles
