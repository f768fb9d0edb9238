#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "game/game_data/IBalance.h"

namespace GameData {

using AssetHandle = dreeve::Ref<BalanceDataAsset>;

/// The balance store with the authored assets beside their records. Enumeration yields the assets
/// in the order they were added. Assets are held by handle: the content catalog owns them.
class IAssetBalance : public IBalance {
 public:
  /// The asset under `key`, empty when absent; BalanceCastError when it is not a T.
  template <class T>
  dreeve::Ref<T> GetObjectAsset(const std::string& key) const {
    BalanceDataAsset* a = FindAsset(key).Get();
    if (a == nullptr) return {};
    T* t = dynamic_cast<T*>(a);
    if (t == nullptr) throw BalanceCastError("Balance asset '" + key + "' is not a " + typeid(T).name());
    return dreeve::Ref<T>(t);
  }
  template <class T>
  bool HasObjectAsset(const std::string& key) const {
    return FindAsset(key) != nullptr;
  }
  template <class T>
  BalanceSequence<dreeve::Ref<T>, AssetHandle> GetAllObjectAssets() const {
    return BalanceSequence<dreeve::Ref<T>, AssetHandle>([this] { return AssetsOfExactType(typeid(T)); });
  }
  /// Adds the asset and its record; false (with a warning) when the asset is refused. `asset` may
  /// be null; the caller keeps it alive (the catalog does, for loaded assets).
  template <class T>
  bool AddAsset(T* asset) {
    return AddAssetCore(asset);
  }
  template <class T>
  void AddAssets(std::span<T* const> assets) {
    for (T* a : assets) (void)AddAsset<T>(a);
  }

  virtual AssetHandle FindAsset(const std::string& key) const = 0;
  virtual const std::vector<AssetHandle>* AssetsOfExactType(std::type_index type) const = 0;
  virtual bool AddAssetCore(BalanceDataAsset* asset) = 0;
  /// Every asset in the order it was added.
  virtual const std::vector<AssetHandle>& Assets() const = 0;
  auto begin() const { return Assets().begin(); }
  auto end() const { return Assets().end(); }
};

}  // namespace GameData
