/*
 * Builds the printed form of a stack and divides its amount, so 7 units divided by 2 give a new
 * stack of 3.
 */
#include "game/game_data/MaterialStack.h"

#include <stdexcept>

namespace GameData {

std::string MaterialStack::ToString() const {
  return "{material_id: " + MaterialId + ", count: " + std::to_string(Amount) + "}";
}

MaterialStack MaterialStack::operator/(int v) const {
  if (v == 0) throw std::domain_error("MaterialStack: division by zero");
  return {MaterialId, Amount / v};
}

}  // namespace GameData
