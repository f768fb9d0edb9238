/*
 * Sets or clears a price, keeping its lines and its flag together, so an empty collection still
 * counts as priced.
 */
#include "game/buildings/MaterialsPriceChangable.h"

namespace Buildings {

void MaterialsPriceChangable::SetPrice(const GameData::MaterialStackCollection* stackCollection) {
  if (stackCollection == nullptr) return;
  fullPrice = stackCollection->Stacks();
  priced = true;
}

void MaterialsPriceChangable::ResetPrice() {
  fullPrice.clear();
  priced = false;
}

}  // namespace Buildings
