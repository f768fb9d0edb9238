#pragma once

#include <utility>
#include <vector>

#include "game/buildings/IMaterialsPriceComponent.h"

namespace Buildings {

/// A fixed price given at construction. Nothing in the game makes one.
class MaterialsStorageCapacityComponent final : public IMaterialsPriceComponent {
 public:
  explicit MaterialsStorageCapacityComponent(std::vector<GameData::MaterialStack> fullPrice)
      : fullPrice_(std::move(fullPrice)) {}

  const std::vector<GameData::MaterialStack>& FullPrice() const override { return fullPrice_; }

 private:
  std::vector<GameData::MaterialStack> fullPrice_;
};

}  // namespace Buildings
