#pragma once

#include <string>

#include "engine/core/Component.h"
#include "game/foundation/components/IBakable.h"
#include "game/tiles/TileMap.h"

namespace dreeve {
class GameObject;
class TypeRegistry;
}  // namespace dreeve

namespace TolvarGames::TileMapSystem {

/// Bakes the map on its object in one tool step (never during play): gathers the tiles and
/// renumbers their ids, lets every tile part collect the objects on its tile, validates when
/// asked, and refreshes the fog links. Findings are error lines; one summary line says whether the
/// map is usable.
class TileMapEditor : public dreeve::Component, public Foundation::IBakable {
 public:
  static constexpr const char* FREE_OBJECTS_NAME = "FreeObjects";

  bool validateAfterBake = true;

  /// `BakeWithLog`, then `Validate` when `validateAfterBake`, then `BakeFogs`.
  void Bake() override;
  void BakeWithLog();
  void BakeTiles(TileMap& tileMap);
  void BakeTileMap(TileMap& tileMap) { tileMap.Bake(); }
  void BakeFogs();
  /// Runs every `IValidatable` under this object (inactive ones included, hierarchy order); logs
  /// "[TileMap] Validation: Success!" or the error "[TileMap] Invalid TileMap! Please fix issues".
  /// True when all passed.
  bool Validate();
  /// The direct child of the map's object with this name, or a new empty one placed under it.
  static dreeve::GameObject* GetOrCreateChild(const std::string& childName, TileMap& tileMap);

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);
};

}  // namespace TolvarGames::TileMapSystem
