#include "game/game_data/UpgradeChainBalanceObject.h"

namespace GameData {

std::unique_ptr<MaterialStackCollection> UpgradeChainBalanceObjectAsset::GetPrice(int stageLevel) const {
  const auto& prices = RecordRef().Prices;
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

bool UpgradeChainBalanceObjectAsset::CanUpgradeStage(int stageLevel) const {
  if (stageLevel < 0) return false;
  return static_cast<int>(RecordRef().Prices.size()) >= stageLevel;
}

}  // namespace GameData
