#pragma once

#include <string>

#include "game/contracts/IIconLoader.h"
#include "game/foundation/injection/IAssetProvider.h"
#include "game/game_data/IAssetBalance.h"

namespace GameUI {

/// The icon loader of the global scope. The bundled materials and tools have no icons yet, so it
/// gives none: the labels and panels show the amounts alone. Made with the balance store and the
/// asset provider it will read the icons through.
class IconLoader final : public IIconLoader {
 public:
  IconLoader(GameData::IAssetBalance& assetBalance, Foundation::IAssetProvider& assetProvider);

  /// Null.
  dreeve::Sprite* GetMaterialIcon(const std::string& materialId) override;
  /// Null.
  dreeve::Sprite* GetToolIcon(const std::string& toolId) override;
};

}  // namespace GameUI
