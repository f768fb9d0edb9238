#pragma once

#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "game/game_data/MaterialStack.h"

namespace GameData {

class RemainingMaterials;

/// The contract of a container of material stacks: amounts merge by material id on `Add`, an
/// entry whose amount falls to zero or below disappears on `Remove`. Ids compare as plain strings;
/// every look-up by id uses the first entry with that id.
class IMaterialStackCollection {
 public:
  virtual ~IMaterialStackCollection() = default;

  virtual void Add(const MaterialStack& stack) = 0;
  virtual void AddRange(std::span<const MaterialStack> stacks) = 0;
  virtual void Remove(const MaterialStack& stack) = 0;
  virtual int AmountOf(const std::string& id) const = 0;
  virtual bool ContainsAll(std::span<const MaterialStack> other) const = 0;
  virtual bool Contains(const MaterialStack& stack) const = 0;
  /// Sum of all amounts; throws std::overflow_error beyond the 32-bit range.
  virtual int Count() const = 0;
  virtual int StacksCount() const = 0;
  /// What is still missing of `required`, computed lazily against the content at enumeration time.
  /// The sequence refers to this collection: enumerate it only while the collection lives.
  virtual RemainingMaterials GetRemainingMaterials(std::vector<MaterialStack> required) const = 0;

  /// The entries in order.
  virtual const std::vector<MaterialStack>& Stacks() const = 0;
};

/// A lazy sequence of the stacks still missing against a price. Nothing is computed until it is
/// enumerated; each enumeration evaluates again against the collection's content at that moment.
class RemainingMaterials {
 public:
  RemainingMaterials(const IMaterialStackCollection& owner, std::vector<MaterialStack> required)
      : owner_(&owner), required_(std::move(required)) {}

  class Iterator {
   public:
    using value_type = MaterialStack;
    using difference_type = std::ptrdiff_t;
    using iterator_category = std::input_iterator_tag;
    Iterator() = default;
    Iterator(const RemainingMaterials* seq, std::size_t index) : seq_(seq), index_(index) { Settle(); }
    const MaterialStack& operator*() const { return current_; }
    const MaterialStack* operator->() const { return &current_; }
    Iterator& operator++() {
      ++index_;
      Settle();
      return *this;
    }
    void operator++(int) { ++*this; }
    bool operator==(const Iterator& o) const { return index_ == o.index_; }

   private:
    void Settle() {
      while (seq_ != nullptr && index_ < seq_->required_.size()) {
        const MaterialStack& r = seq_->required_[index_];
        const long long d = static_cast<long long>(r.Amount) - seq_->owner_->AmountOf(r.MaterialId);
        if (d > 0) {
          current_ = MaterialStack(r.MaterialId, static_cast<int>(d));
          return;
        }
        ++index_;
      }
    }
    const RemainingMaterials* seq_ = nullptr;
    std::size_t index_ = 0;
    MaterialStack current_;
  };

  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(nullptr, required_.size()); }
  /// Evaluates the sequence once into a list.
  std::vector<MaterialStack> ToList() const {
    std::vector<MaterialStack> out;
    for (const auto& s : *this) out.push_back(s);
    return out;
  }

 private:
  const IMaterialStackCollection* owner_;
  std::vector<MaterialStack> required_;
};

}  // namespace GameData
