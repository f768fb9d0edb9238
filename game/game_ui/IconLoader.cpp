/*
 * Answers null for every material and tool id; the constructor ignores both services and stores
 * neither.
 */
#include "game/game_ui/IconLoader.h"

namespace GameUI {

IconLoader::IconLoader(GameData::IAssetBalance&, Foundation::IAssetProvider&) {}

dreeve::Sprite* IconLoader::GetMaterialIcon(const std::string&) {
  return nullptr;
}

dreeve::Sprite* IconLoader::GetToolIcon(const std::string&) {
  return nullptr;
}

}  // namespace GameUI
