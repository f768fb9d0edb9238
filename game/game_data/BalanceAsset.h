#pragma once

#include "game/game_data/BalanceStorage.h"
#include "game/game_data/IAssetBalance.h"

namespace GameData {

/// The game's balance store: the loaded assets and, beside them, the record of each accepted asset.
/// Owns neither: both are shared with the content system, which keeps them for the run.
class BalanceAsset final : public IAssetBalance {
 public:
  void Clear() override;
  std::shared_ptr<IBalanceObject> FindObject(const std::string& key) const override {
    return objectsStorage_.Find(key);
  }
  const std::vector<std::shared_ptr<IBalanceObject>>* ObjectsOfExactType(std::type_index type) const override {
    return objectsStorage_.OfExactType(type);
  }
  int CountOfExactType(std::type_index type, bool strictAssetType) const override {
    return strictAssetType ? assetsStorage_.CountOf(type) : objectsStorage_.CountOf(type);
  }
  bool AddObjectCore(std::shared_ptr<IBalanceObject> obj) override { return objectsStorage_.AddObject(obj); }

  AssetHandle FindAsset(const std::string& key) const override { return assetsStorage_.Find(key); }
  const std::vector<AssetHandle>* AssetsOfExactType(std::type_index type) const override {
    return assetsStorage_.OfExactType(type);
  }
  /// Refuses (with the warning "Can't add balance object with id: <id>") a null asset, an empty id
  /// or an id already taken; otherwise stores the asset and its record.
  bool AddAssetCore(BalanceDataAsset* asset) override;
  const std::vector<AssetHandle>& Assets() const override { return assetsStorage_.All(); }

  /// Editor reset hook; does nothing.
  virtual void Bake() {}

 private:
  BalanceStorage<AssetHandle> assetsStorage_{64};
  BalanceStorage<std::shared_ptr<IBalanceObject>> objectsStorage_{64};
};

}  // namespace GameData
