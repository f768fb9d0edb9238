#pragma once

#include <string_view>

namespace Audio {

/// The game's fixed sound keys (the UI's own two are `UISounds` of the foundation). Every other
/// key is configured on the object that plays it.
struct Sounds {
  static constexpr std::string_view MATERIAL_IN = "MaterialIn";
  static constexpr std::string_view MATERIAL_OUT = "MaterialOut";
  static constexpr std::string_view COLLECT = "CollectMaterialsContainer";
  static constexpr std::string_view MAIN_THEME_MUSIC = "MainTheme";
  static constexpr std::string_view COIN_CHANGE = "CoinChange";
  static constexpr std::string_view TILE_OPEN = "TileOpen";
  static constexpr std::string_view CHEST_OPEN = "ChestOpen";
  static constexpr std::string_view CHEST_DROP = "ChestDrop";
  static constexpr std::string_view TOOL_UPGRADE = "ToolUpgrade";
};

}  // namespace Audio
