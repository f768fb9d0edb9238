#pragma once

#include <cstddef>
#include <iterator>
#include <vector>

#include "game/game_data/IMaterialStackCollection.h"
#include "game/game_data/MaterialStack.h"

namespace Buildings {

/// What a collection still lacks of a price, one entry per material, in the order of each
/// material's first price line: the material's largest line minus the amount the collection holds,
/// when that is above 0. A price may name a material on several lines (a chain's price is copied
/// without merging); each line is met by the whole amount held, so the largest line decides, as
/// the storage's fullness does, and a material is never asked for twice.
///
/// Lazy: nothing is computed until it is walked, and each walk reads the price and the collection
/// as they are then. It refers to both: walk it only while they live and within one call (no
/// allocation; short material ids are not copied to the heap).
class MissingMaterials {
 public:
  /// `price` and `content` may be null (no price: nothing is missing; no content: nothing held).
  MissingMaterials(const std::vector<GameData::MaterialStack>* price, const GameData::IMaterialStackCollection* content)
      : price_(price), content_(content) {}

  class Iterator {
   public:
    using value_type = GameData::MaterialStack;
    using difference_type = std::ptrdiff_t;
    using iterator_category = std::input_iterator_tag;
    Iterator() = default;
    Iterator(const MissingMaterials* owner, std::size_t index) : owner_(owner), index_(index) { Settle(); }
    const GameData::MaterialStack& operator*() const { return current_; }
    const GameData::MaterialStack* operator->() const { return &current_; }
    Iterator& operator++() {
      ++index_;
      Settle();
      return *this;
    }
    void operator++(int) { ++*this; }
    bool operator==(const Iterator& other) const { return index_ == other.index_; }

   private:
    void Settle() {
      if (owner_ == nullptr || owner_->price_ == nullptr) return;
      const std::vector<GameData::MaterialStack>& price = *owner_->price_;
      for (; index_ < price.size(); ++index_) {
        const GameData::MaterialStack& line = price[index_];
        bool seen = false;
        for (std::size_t j = 0; j < index_ && !seen; ++j) seen = price[j].MaterialId == line.MaterialId;
        if (seen) continue;
        long long largest = line.Amount;
        for (std::size_t k = index_ + 1; k < price.size(); ++k)
          if (price[k].MaterialId == line.MaterialId && price[k].Amount > largest) largest = price[k].Amount;
        const long long held = owner_->content_ != nullptr ? owner_->content_->AmountOf(line.MaterialId) : 0;
        if (largest - held > 0) {
          current_.MaterialId = line.MaterialId;
          current_.Amount = static_cast<int>(largest - held > 0x7fffffffLL ? 0x7fffffffLL : largest - held);
          return;
        }
      }
    }
    const MissingMaterials* owner_ = nullptr;
    std::size_t index_ = 0;
    GameData::MaterialStack current_;
  };

  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(nullptr, price_ != nullptr ? price_->size() : 0); }
  bool empty() const { return begin() == end(); }

 private:
  const std::vector<GameData::MaterialStack>* price_;
  const GameData::IMaterialStackCollection* content_;
};

}  // namespace Buildings
