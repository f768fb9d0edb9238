#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/AssetReference.h"
#include "engine/core/Object.h"
#include "game/game_data/MaterialStackCollection.h"
#include "game/game_data/PriceBalanceObject.h"

namespace GameData {

/// The prices of a building's stages: entry i is paid on stage i to reach stage i + 1.
class UpgradeChainBalanceObject : public BalanceObject {
 public:
  std::vector<dreeve::Ref<PriceBalanceObjectAsset>> Prices;
};

/// An upgrade chain with the view template of each stage. Stage levels count from 0; a level below
/// 0 has no price and no template.
class UpgradeChainBalanceObjectAsset : public BalanceObjectAsset<UpgradeChainBalanceObject> {
 public:
  std::vector<dreeve::AssetReference> Prefabs;  ///< entry i is the view template of stage i

  /// A new collection copied (unmerged) from the stage's price, owned by the caller; null beyond
  /// the list (or when the entry's asset is gone).
  std::unique_ptr<MaterialStackCollection> GetPrice(int stageLevel) const;
  /// The stage's template key; nothing beyond the list or for an empty entry.
  std::optional<std::string> GetPrefabKey(int stageLevel) const;
  /// True while stageLevel is at most the number of prices (the level equal to it has no price):
  /// also for every level below 0.
  bool CanUpgradeStage(int stageLevel) const;
};

}  // namespace GameData
