/*
 * Listens to a list of tiles while enabled and reports the moment none of them is closed.
 */
#include "game/tiles/TileHardLock.h"

#include "engine/content/TypeRegistry.h"

namespace Tiles {

// An empty list counts as unlocked.
bool TileHardLock::IsLocked() const {
  for (const auto& entry : tiles)
    if (const TileStateApi* tile = entry.Get(); tile != nullptr && !tile->IsOpen()) return true;
  return false;
}

void TileHardLock::OnEnable() {
  subscriptions.clear();
  for (const auto& entry : tiles)
    if (TileStateApi* tile = entry.Get())
      subscriptions.push_back(tile->OnTileOpened.Subscribe([this](bool forced) { OnTileOpened(forced); }));
}

void TileHardLock::OnDisable() {
  subscriptions.clear();
}

// Relies on a tile already reporting open when it raises its event. With two closed tiles, the
// first opening raises nothing and the second raises with its own forced value.
void TileHardLock::OnTileOpened(bool forced) {
  if (!IsLocked() && OnTileUnlocked.HasSubscribers()) OnTileUnlocked.Raise(forced);
}

void TileHardLock::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<TileHardLock>("TileHardLock").Field("tiles", &TileHardLock::tiles);
}

}  // namespace Tiles
