#pragma once

#include "game/game_data/BalanceDataAsset.h"
#include "game/game_data/BalanceObject.h"

namespace TolvarGame::Balance::Halvern {

/// The one record of global constants, stored under DEFAULT_KEY.
class ConstantObject : public GameData::BalanceObject {
 public:
  static constexpr const char* DEFAULT_KEY = "Constants";

  int BackpackStart = 0;    ///< backpack capacity at backpack level 1
  int BackpackImprove = 0;  ///< capacity added per backpack level above 1
  int LifeStart = 0;
  int LifeRefillPercent = 0;
  float MaterialLifetime = 0;  ///< seconds a dropped piece lies before it expires
  float LifeRefillCooldown = 0;
};

class ConstantObjectAsset : public GameData::BalanceObjectAsset<ConstantObject> {};

}  // namespace TolvarGame::Balance::Halvern
