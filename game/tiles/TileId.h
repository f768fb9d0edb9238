#pragma once

#include <string>

#include "engine/core/Component.h"

namespace dreeve {
class TypeRegistry;
}

namespace TolvarGames::TileMapSystem {

/// The id of a tile: authored, renumbered by the map's bake. The generated id is "Tile_" and the
/// sibling index of the tile's object under its parent, so tiles under different parents can share
/// one; `TilesIdValidator` reports such duplicates.
class TileId : public dreeve::Component {
 public:
  std::string id;

  const std::string& Id() const { return id; }
  /// "Tile_" + the object's sibling index.
  std::string GenerateId() const;
  /// Tool command: stores a freshly generated id.
  void ReGenerateId() { id = GenerateId(); }

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);
};

/// The id of a tile map: authored; its own tool command generates "TileMap_" + the scene name (the
/// map's bake leaves it alone).
class TileMapId : public dreeve::Component {
 public:
  std::string id;

  const std::string& Id() const { return id; }
  /// "TileMap_" + the name of the scene that holds the object (empty name outside a scene).
  std::string GenerateId() const;
  void ReGenerateId() { id = GenerateId(); }

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);
};

}  // namespace TolvarGames::TileMapSystem
