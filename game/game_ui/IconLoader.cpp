#include "game/game_ui/IconLoader.h"

#include "engine/core/Log.h"
#include "engine/ui/Sprite.h"
#include "game/game_data/MaterialObject.h"
#include "game/game_data/ToolObject.h"

namespace GameUI {

IconLoader::IconLoader(GameData::IAssetBalance& balance, Foundation::IAssetProvider& provider)
    : assetBalance(balance), assetProvider(provider) {}

template <class TAsset>
dreeve::Sprite* IconLoader::GetIcon(const std::string& id, const char* kind) {
  dreeve::Ref<TAsset> asset;
  try {
    asset = assetBalance.GetObjectAsset<TAsset>(id);
  } catch (const GameData::BalanceCastError&) {
    // The id names a record of another kind: as good as unknown for this question.
  }
  if (asset == nullptr) {
    // Every caller shows the amount without an icon; an unknown id must not stop the refresh.
    dreeve::Log::Warning("There is no Icon for " + id + " (the balance has no " + kind + " " + id + ")");
    return nullptr;
  }
  const std::string& key = asset->IconKey();
  if (key.empty()) {
    dreeve::Log::Warning("There is no Icon for " + id);
    return nullptr;
  }
  return assetProvider.LoadAsset<dreeve::Sprite>(key);
}

dreeve::Sprite* IconLoader::GetMaterialIcon(const std::string& materialId) {
  return GetIcon<TolvarGame::Balance::Halvern::MaterialObjectAsset>(materialId, "material");
}

dreeve::Sprite* IconLoader::GetToolIcon(const std::string& toolId) {
  return GetIcon<TolvarGame::Balance::Halvern::ToolObjectAsset>(toolId, "tool");
}

}  // namespace GameUI
