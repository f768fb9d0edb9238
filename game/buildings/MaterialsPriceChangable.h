#pragma once

#include <vector>

#include "game/buildings/IMaterialsPriceComponent.h"

namespace Buildings {

/// The price of a building stage: none until first set, then the lines of the last collection
/// given. A plain value owned by its carcass stage.
class MaterialsPriceChangable final : public IChangableMaterialsPriceComponent {
 public:
  const std::vector<GameData::MaterialStack>& FullPrice() const override { return fullPrice; }
  bool HasPrice() const override { return priced; }

  /// The collection's stacks in order, copied without merging (two lines of one material stay
  /// two lines); null keeps the previous price.
  void SetPrice(const GameData::MaterialStackCollection* stackCollection) override;
  /// Back to no price at all (a stage its chain does not price).
  void ResetPrice();

 private:
  std::vector<GameData::MaterialStack> fullPrice;
  bool priced = false;
};

}  // namespace Buildings
