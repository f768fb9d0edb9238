#pragma once

#include <vector>

#include "game/game_data/BalanceDataAsset.h"
#include "game/game_data/BalanceObject.h"
#include "game/game_data/MaterialStack.h"

namespace GameData {

/// A price: the materials to pay, in authored order (one material may appear twice).
class PriceBalanceObject : public BalanceObject {
 public:
  std::vector<MaterialStack> PriceMaterials;
};

class PriceBalanceObjectAsset : public BalanceObjectAsset<PriceBalanceObject> {};

}  // namespace GameData
