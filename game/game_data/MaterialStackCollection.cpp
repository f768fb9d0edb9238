/*
 * Keeps material amounts in one ordered list, scanned from the front up to the first entry with
 * the wanted id. AddRange passes its stacks through Add, and ContainsAll compares through
 * AmountOf, so they follow the same first-entry rule. Add and Remove wrap on overflow, while Count
 * throws.
 */
#include "game/game_data/MaterialStackCollection.h"

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace GameData {

namespace {
// Amounts wrap around like 32-bit game arithmetic instead of overflowing (undefined in C++).
int Wrap(long long v) {
  // Keeps the low 32 bits: 2147483647 + 1 comes out as -2147483648.
  return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));
}
}  // namespace

void MaterialStackCollection::Add(const MaterialStack& stack) {
  for (auto& entry : materials_) {
    if (entry.MaterialId == stack.MaterialId) {
      entry = MaterialStack(entry.MaterialId, Wrap(static_cast<long long>(entry.Amount) + stack.Amount));
      return;
    }
  }
  materials_.push_back(stack);
}

void MaterialStackCollection::AddRange(std::span<const MaterialStack> stacks) {
  // Copy first: `stacks` may view this very collection.
  const std::vector<MaterialStack> copy(stacks.begin(), stacks.end());
  for (const auto& s : copy) Add(s);
}

void MaterialStackCollection::Remove(const MaterialStack& stack) {
  for (auto it = materials_.begin(); it != materials_.end(); ++it) {
    if (it->MaterialId == stack.MaterialId) {
      it->Amount = Wrap(static_cast<long long>(it->Amount) - stack.Amount);
      // Erasing invalidates the iterator, so the loop must not go on after this; the return below
      // ends it.
      if (it->Amount <= 0) materials_.erase(it);
      return;
    }
  }
}

int MaterialStackCollection::AmountOf(const std::string& id) const {
  for (const auto& entry : materials_)
    if (entry.MaterialId == id) return entry.Amount;
  // An absent id counts as 0, so a required amount of 0 passes ContainsAll even when the material
  // is not held.
  return 0;
}

bool MaterialStackCollection::ContainsAll(std::span<const MaterialStack> other) const {
  for (const auto& s : other)
    if (AmountOf(s.MaterialId) < s.Amount) return false;
  return true;
}

int MaterialStackCollection::Count() const {
  long long sum = 0;
  for (const auto& entry : materials_) {
    sum += entry.Amount;
    // Tested after each entry, so a running sum that leaves the range throws even if later
    // negative amounts would bring it back.
    if (sum > std::numeric_limits<int>::max() || sum < std::numeric_limits<int>::min())
      throw std::overflow_error("MaterialStackCollection: the sum of the amounts is out of range");
  }
  return static_cast<int>(sum);
}

}  // namespace GameData
