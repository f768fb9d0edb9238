/*
 * Answers, by stage level, what a stage costs, which view template it shows and whether the level
 * is within the chain. Prices come from the record and templates from the asset, so the two lists
 * can differ in length and each is bounds-checked on its own.
 */
#include "game/game_data/UpgradeChainBalanceObject.h"

#include <cstdint>

namespace GameData {

std::unique_ptr<MaterialStackCollection> UpgradeChainBalanceObjectAsset::GetPrice(int stageLevel) const {
  const auto& prices = RecordRef().Prices;
  // The negative test must come first: cast to size_t, -1 would turn into a huge index.
  if (stageLevel < 0 || static_cast<std::size_t>(stageLevel) >= prices.size()) return nullptr;
  const PriceBalanceObjectAsset* price = prices[static_cast<std::size_t>(stageLevel)].Get();
  if (price == nullptr) return nullptr;
  return std::make_unique<MaterialStackCollection>(std::span<const MaterialStack>(price->RecordRef().PriceMaterials));
}

std::optional<std::string> UpgradeChainBalanceObjectAsset::GetPrefabKey(int stageLevel) const {
  if (stageLevel < 0 || static_cast<std::size_t>(stageLevel) >= Prefabs.size()) return std::nullopt;
  const auto& ref = Prefabs[static_cast<std::size_t>(stageLevel)];
  if (!ref.RuntimeKeyIsValid()) return std::nullopt;
  return ref.key;
}

// With 3 prices, level 3 still gives true although GetPrice(3) is null, so a true result does not
// promise a price.
bool UpgradeChainBalanceObjectAsset::CanUpgradeStage(int stageLevel) const {
  // Compared in 64 bits: a list longer than the largest int still counts as longer.
  return static_cast<std::int64_t>(RecordRef().Prices.size()) >= stageLevel;
}

}  // namespace GameData
