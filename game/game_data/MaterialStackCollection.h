#pragma once

#include <span>
#include <vector>

#include "game/game_data/IMaterialStackCollection.h"

namespace GameData {

/// The one container of material stacks: an ordered list, a linear scan per operation (prices hold
/// a handful of entries). Owned by whoever made it; shared by handing the same object on.
class MaterialStackCollection final : public IMaterialStackCollection {
 public:
  MaterialStackCollection() = default;
  /// A copy of `source` in its order, without merging: equal ids stay separate entries. This is
  /// also how a saved collection is rebuilt.
  explicit MaterialStackCollection(std::span<const MaterialStack> source) : materials_(source.begin(), source.end()) {}
  MaterialStackCollection(std::initializer_list<MaterialStack> source) : materials_(source) {}

  /// Merges into the first entry of the id, else appends; never removes an entry.
  void Add(const MaterialStack& stack) override;
  void AddRange(std::span<const MaterialStack> stacks) override;
  /// Subtracts from the first entry of the id and removes it at 0 or below; an absent id is ignored.
  void Remove(const MaterialStack& stack) override;
  int AmountOf(const std::string& id) const override;
  bool ContainsAll(std::span<const MaterialStack> other) const override;
  bool Contains(const MaterialStack& stack) const override { return AmountOf(stack.MaterialId) >= stack.Amount; }
  int Count() const override;
  int StacksCount() const override { return static_cast<int>(materials_.size()); }
  RemainingMaterials GetRemainingMaterials(std::vector<MaterialStack> required) const override {
    return RemainingMaterials(*this, std::move(required));
  }
  const std::vector<MaterialStack>& Stacks() const override { return materials_; }

  auto begin() const { return materials_.begin(); }
  auto end() const { return materials_.end(); }

 private:
  std::vector<MaterialStack> materials_;
};

}  // namespace GameData
