#pragma once

#include "engine/content/AssetReference.h"
#include "engine/core/Object.h"
#include "game/game_data/BalanceEnums.h"
#include "game/game_data/MaterialObject.h"

namespace TolvarGame::Balance::Halvern {

/// The balance record of a minable resource (not the scene component of the same simple name).
class ResourceObject : public GameData::BalanceObject {
 public:
  ToolType RequiredToolType = ToolType::Unknown;
  int RequiredToolPower = 1;
  dreeve::Ref<MaterialObjectAsset> Material;  ///< the material it drops
  int MaterialCount = 6;                      ///< units when full; they are its hit points
  int Cooldown = 6000;                        ///< regrow delay in milliseconds after it was emptied
};

class ResourceObjectAsset : public GameData::BalanceObjectAsset<ResourceObject> {
 public:
  dreeve::AssetReference sound;  ///< the sound container played when the resource is mined
};

}  // namespace TolvarGame::Balance::Halvern
