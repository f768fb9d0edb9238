#pragma once

#include <string>

#include "game/contracts/IIconLoader.h"
#include "game/foundation/injection/IAssetProvider.h"
#include "game/game_data/IAssetBalance.h"

namespace GameUI {

/// The icon loader of the global scope: reads the icon key of a material's or tool's balance asset
/// and loads the picture by that key through the asset provider's blocking load, at every call
/// (the catalog keeps a loaded picture, so a second load finds it).
///
/// No icon (null, with a warning naming the id) when the id has no asset of that kind in the
/// balance, when the asset has no icon reference, or when the key names something that is not a
/// picture (the provider logs that error). Made with the two global services it reads, which
/// outlive it in the global scope. Main thread only.
class IconLoader final : public IIconLoader {
 public:
  IconLoader(GameData::IAssetBalance& assetBalance, Foundation::IAssetProvider& assetProvider);

  dreeve::Sprite* GetMaterialIcon(const std::string& materialId) override;
  dreeve::Sprite* GetToolIcon(const std::string& toolId) override;

 private:
  template <class TAsset>
  dreeve::Sprite* GetIcon(const std::string& id, const char* kind);

  GameData::IAssetBalance& assetBalance;
  Foundation::IAssetProvider& assetProvider;
};

}  // namespace GameUI
