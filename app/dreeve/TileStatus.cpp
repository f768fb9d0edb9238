/*
 * Counts the active scene's tiles by state for the status line, and lists the opened tiles for the
 * end summary. The first function walks the scene afresh on each call; the second reads the
 * statistics object in the global container, so the two need not agree in number.
 */
#include "app/dreeve/TileStatus.h"

#include <ostream>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/di/LifetimeScope.h"
#include "game/tiles/TileHardLock.h"
#include "game/tiles/TileStateApi.h"
#include "game/tiles/TileStatistics.h"

namespace dreeve::app {

std::string DescribeTileStatus(Engine& engine) {
  int open = 0, closed = 0, locked = 0;
  for (GameObject* root : engine.ActiveScene().RootObjects()) {
    if (root == nullptr) continue;
    for (const Tiles::TileStateApi* tile : root->GetComponentsInChildren<Tiles::TileStateApi>(true)) {
      const auto* lock = tile->GetComponent<Tiles::TileHardLock>();
      // The order decides: an open tile counts as open even if its lock still holds, and a tile
      // without a lock can only be open or closed.
      if (tile->IsOpen())
        ++open;
      else if (lock != nullptr && lock->IsLocked())
        ++locked;
      else
        ++closed;
    }
  }
  if (open + closed + locked == 0) return {};
  return " tiles=" + std::to_string(open) + "/" + std::to_string(closed) + "/" + std::to_string(locked);
}

void WriteTileSummary(std::ostream& out) {
  LifetimeScope* scope = LifetimeScope::FindByTypeName("GlobalDIContainer");
  Container* container = scope != nullptr && scope->IsBuilt() ? &scope->GetContainer() : nullptr;
  const auto* counts = container != nullptr ? container->FindCreated<Tiles::TileStatistics>() : nullptr;
  if (counts == nullptr) return;
  out << "dreeve: tiles: " << counts->Opened().size() << " opened";
  // The colon precedes the first id only, so with no ids the line ends at "0 opened".
  const char* separator = ": ";
  for (const std::string& id : counts->Opened()) {
    out << separator << id;
    separator = ", ";
  }
  out << "\n";
}

}  // namespace dreeve::app
