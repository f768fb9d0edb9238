/*
 * Turns the openings and unlockings of one tile into authored events while the component is
 * enabled, dropping the forced ones.
 */
#include "game/tiles/TileInfluenceHandler.h"

#include "engine/content/TypeRegistry.h"

namespace Tiles {

void TileInfluenceHandler::OnEnable() {
  TileStateApi* state = tileState.Get();
  // Checked once per enabling: a tile that is open by now gets neither subscription, so its lock
  // is not heard either.
  if (state == nullptr || state->IsOpen()) return;
  // The lock is optional; without one only openings are reported.
  if (TileHardLock* lock = tileHardLock.Get())
    unlockedSubscription = lock->OnTileUnlocked.Subscribe([this](bool forced) { CallTileUnlocked(forced); });
  openedSubscription = state->OnTileOpened.Subscribe([this](bool forced) { CallTileOpen(forced); });
}

void TileInfluenceHandler::OnDisable() {
  // The handlers capture this component, so they must not outlast its enabled time.
  unlockedSubscription.Reset();
  openedSubscription.Reset();
}

void TileInfluenceHandler::CallTileUnlocked(bool forced) {
  // A forced unlocking comes from a forced opening of the last listed tile, whose value the lock
  // passes through.
  if (!forced && onTileUnlocked.HasListeners()) onTileUnlocked.Invoke();
}

void TileInfluenceHandler::CallTileOpen(bool forced) {
  if (!forced && onTileOpened.HasListeners()) onTileOpened.Invoke();
}

void TileInfluenceHandler::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<TileInfluenceHandler>("TileInfluenceHandler")
      .Field("tileState", &TileInfluenceHandler::tileState)
      .Field("tileHardLock", &TileInfluenceHandler::tileHardLock)
      .Field("onTileOpened", &TileInfluenceHandler::onTileOpened)
      .Field("onTileUnlocked", &TileInfluenceHandler::onTileUnlocked);
}

}  // namespace Tiles
