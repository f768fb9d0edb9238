/*
 * Keeps the amount and reports its changes; the event is raised after the change, so a listener
 * that asks `MaterialAmount` sees the value it was given.
 */
#include "game/buildings/MaterialContainer.h"

#include <cstdint>

namespace Buildings {

void MaterialContainer::Add(int value) {
  currentStack.Amount += value;
  onMaterialAmountChange.Raise(currentStack.Amount);
}

void MaterialContainer::Remove(int value) {
  currentStack.Amount -= value;
  onMaterialAmountChange.Raise(currentStack.Amount);
}

bool MaterialContainer::IsSpaceAvailable(int value) const {
  // With capacity 10 and amount 7, 3 more fit and 4 do not.
  return static_cast<std::int64_t>(capacity_) >=
         static_cast<std::int64_t>(value) + static_cast<std::int64_t>(currentStack.Amount);
}

}  // namespace Buildings
