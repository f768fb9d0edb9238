/*
 * Declares a plain record of two material ids and five whole numbers, plus the asset type that
 * carries it; ids start empty and numbers at 0 until they are set.
 */
#pragma once

#include <string>

#include "game/game_data/BalanceDataAsset.h"
#include "game/game_data/BalanceObject.h"

namespace GameData {

/// A production building's numbers (nothing reads them yet).
class ProductionBuildingBalanceObject : public BalanceObject {
 public:
  std::string InputMaterialID;
  int InputMaterialsAmount = 0;
  int InputStorageCapacity = 0;
  std::string ProductionMaterialID;
  int ProductionMaterialAmount = 0;
  int OutputStorageCapacity = 0;
  int ProductionCycleTimeSec = 0;
};

class ProductionBuildingBalanceObjectAsset : public BalanceObjectAsset<ProductionBuildingBalanceObject> {};

}  // namespace GameData
