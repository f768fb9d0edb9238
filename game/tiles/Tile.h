#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/save_load/records/TileMapState.h"
#include "game/tiles/TileId.h"
#include "game/tiles/TileStateProvider.h"

namespace dreeve {
class TypeRegistry;
}

namespace TolvarGames::TileMapSystem {

/// One tile of a map: its id component and its state providers (both set by its bake or authored).
class Tile : public dreeve::Component {
 public:
  dreeve::Ref<TileId> tileId;
  /// The tile's state components in hierarchy order; providers that are gone are skipped.
  std::vector<dreeve::Ref<TileStateProvider>> tileSubStates;

  /// The id of `tileId`, or empty text without one.
  const std::string& Id() const;
  /// `InitState` of each provider in order.
  void InitState();
  /// `GatherState` of each provider in order.
  void ApplyState(const TileStateContainer& tileStateContainer);
  /// A new container with the tile's id and one object per provider (the first of a type wins).
  std::shared_ptr<TileStateContainer> GetState() const;
  /// Tool command: `tileId` := own `TileId`; `tileSubStates` := the providers on active objects
  /// under the tile; then the id is regenerated.
  void Bake();

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);
};

}  // namespace TolvarGames::TileMapSystem
