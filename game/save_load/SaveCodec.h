#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game/save_load/StateContainer.h"

namespace SaveLoad {

/// The save-file format: one JSON document per file, written with nlohmann-json's ordered objects
/// and read back strictly. Records are found through a closed registry of the game's record types;
/// a type tag ("$type", first member only) resolves only to a registered type that fits its slot.
///
/// Form: UTF-8, two-space indent, the root {"StateObjects": [...]}, each element and each tile
/// sub-state tagged, nothing else tagged; floats in the shortest form that reads back to the same
/// 32-bit value, with ".0" on whole numbers ("NaN", "Infinity", "-Infinity" as text); material
/// collections as bare arrays, read back unmerged.
class SaveCodec {
 public:
  /// Tells whether a material id is known to the game; an unknown one makes the text unreadable.
  using MaterialCheck = std::function<bool(const std::string& materialId)>;

  /// Module names inside the type tags.
  static constexpr const char* GAME_MODULE = "Dreeve";
  static constexpr const char* TILE_MAP_MODULE = "TolvarGames.TileMapSystem";

  explicit SaveCodec(MaterialCheck knownMaterial = {}) : knownMaterial_(std::move(knownMaterial)) {}

  /// The document of `container`. Throws SaveFormatError for a record of an unregistered type.
  std::string Write(const StateContainer& container) const;
  /// The container of `text`; null for an empty (or blank) text or a JSON null. Throws
  /// SaveFormatError when the text is unreadable.
  std::shared_ptr<StateContainer> Read(std::string_view text) const;

  /// The type tag written for a record, or empty when its type is not registered.
  static std::string TagOf(const IStateObjectData& record);

 private:
  MaterialCheck knownMaterial_;
};

}  // namespace SaveLoad
