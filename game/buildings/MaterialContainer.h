#pragma once

#include <string>

#include "game/buildings/IMaterialContainer.h"
#include "game/game_data/MaterialStack.h"

namespace Buildings {

/// A single-material container: an amount and a capacity that `Add` does not enforce (the caller
/// asks `IsSpaceAvailable` first). Nothing in the game makes one yet.
class MaterialContainer final : public IMaterialContainer {
 public:
  MaterialContainer(GameData::MaterialStack start, int capacity)
      : currentStack(std::move(start)), capacity_(capacity) {}

  dreeve::Event<int>& OnMaterialAmountChange() override { return onMaterialAmountChange; }
  const std::string& MaterialId() const override { return currentStack.MaterialId; }
  int MaterialAmount() const override { return currentStack.Amount; }
  int Capacity() const override { return capacity_; }
  void Add(int value) override;
  void Remove(int value) override;
  bool IsContainsMaterials(int value) const override { return currentStack.Amount >= value; }
  /// Compared in 64 bits: an amount near the largest int does not wrap into "room".
  bool IsSpaceAvailable(int value) const override;

 private:
  dreeve::Event<int> onMaterialAmountChange;
  GameData::MaterialStack currentStack;
  int capacity_;
};

}  // namespace Buildings
