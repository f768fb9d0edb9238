#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Lifetime.h"
#include "game/game_data/IBalanceLoader.h"

namespace GameData {

/// Loads every balance asset that carries a label from the current engine's content catalog, in
/// catalog order, into the store. The load is kept for the rest of the run (never released).
class AddressableBalanceLoaderByLabel final : public IBalanceLoader {
 public:
  /// `store` belongs to the global scope and outlives the loader.
  AddressableBalanceLoaderByLabel(std::string label, IAssetBalance& store);

  /// Empties the store, then adds the loaded assets in order (the first of two with one id wins,
  /// the second is refused with a warning). Never completes in the frame that called it; fails
  /// with the content error of a bad asset, after the store was emptied. A balance without the
  /// constants record "Constants" (a `ConstantObjectAsset`), which the game cannot start without,
  /// fails with a `dreeve::ContentError` naming "catalog.json" (none is labelled) or the file of
  /// the asset of another type that holds the id; the store keeps what was loaded. When the loader
  /// is destroyed during the load (with the scope that owns it and the store), the task ends as
  /// cancelled and the store is not touched.
  dreeve::Task<IAssetBalance*> LoadBalanceAsync() override;

 private:
  void RequireConstants(const IAssetBalance& store, const std::vector<BalanceDataAsset*>& assets) const;

  std::string label_;
  IAssetBalance& store_;
  dreeve::Lifetime lifetime_;  // last: a load bound to it ends before the members go
};

}  // namespace GameData
