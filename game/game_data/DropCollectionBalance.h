#pragma once

#include <vector>

#include "game/game_data/BalanceDataAsset.h"
#include "game/game_data/BalanceObject.h"
#include "game/game_data/MaterialStack.h"

namespace GameData {

/// A loot list.
class DropCollectionBalance : public BalanceObject {
 public:
  std::vector<MaterialStack> DropMaterials;
};

/// Its id is what a saved chest keeps.
class DropCollectionBalanceAsset : public BalanceObjectAsset<DropCollectionBalance> {};

}  // namespace GameData
