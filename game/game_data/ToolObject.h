#pragma once

#include <string>

#include "engine/content/AssetReference.h"
#include "engine/core/Object.h"
#include "game/game_data/BalanceEnums.h"
#include "game/game_data/PriceBalanceObject.h"

namespace TolvarGame::Balance::Halvern {

/// One level of one tool.
class ToolObject : public GameData::BalanceObject {
 public:
  ToolType Type = ToolType::Unknown;
  int Power = 1;            ///< objects are mined only with Power at least their required power
  std::string NextLevelId;  ///< the next level's tool record; empty on the last level
  dreeve::Ref<GameData::PriceBalanceObjectAsset> Price;  ///< price of upgrading to the next level

  /// The id ends in the digit 1 (Axe1, Axe11; a single line break after it also counts).
  bool IsAvailableFromStart() const;
  bool HasNextLevel() const { return !NextLevelId.empty(); }
};

/// A tool level with its icon, mining animation and shown model.
class ToolObjectAsset : public GameData::BalanceObjectAsset<ToolObject> {
 public:
  dreeve::AssetReference iconRef;
  GameData::MiningAnimation AnimationId = GameData::MiningAnimation::Axe;
  GameData::ToolModel ToolModel = GameData::ToolModel::None;

  const std::string& IconKey() const { return iconRef.key; }
};

}  // namespace TolvarGame::Balance::Halvern
