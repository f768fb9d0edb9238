/*
 * Keeps loaded assets and their records in two stores that are cleared together and filled asset
 * first, so a refused asset adds no record.
 */
#include "game/game_data/BalanceAsset.h"

#include "engine/core/Log.h"

namespace GameData {

void BalanceAsset::Clear() {
  assetsStorage_.Clear();
  objectsStorage_.Clear();
}

bool BalanceAsset::AddAssetCore(BalanceDataAsset* asset) {
  if (asset == nullptr) return false;
  if (!assetsStorage_.AddObject(AssetHandle(asset))) {
    dreeve::Log::Warning("Can't add balance object with id: " + asset->Id());
    return false;
  }
  (void)objectsStorage_.AddObject(asset->GetValue());
  return true;
}

}  // namespace GameData
