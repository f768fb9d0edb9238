#pragma once

#include <string>

#include "engine/content/AssetReference.h"
#include "game/game_data/BalanceDataAsset.h"
#include "game/game_data/BalanceObject.h"

namespace TolvarGame::Balance::Halvern {

/// One material.
class MaterialObject : public GameData::BalanceObject {
 public:
  static constexpr const char* COIN_ID = "Coin";

  int SellingPrice = 1;
  int BackpackUse = 0;  ///< backpack space one unit takes

  /// A material that weighs nothing is premium (a new record is, until a weight is authored).
  bool IsPremium() const { return BackpackUse == 0; }
};

/// A material with its piece templates and icon.
class MaterialObjectAsset : public GameData::BalanceObjectAsset<MaterialObject> {
 public:
  dreeve::AssetReference nonInteractablePrefabRef;  ///< the flying, non-collectable piece
  dreeve::AssetReference interactablePrefabRef;     ///< the collectable piece on the ground
  dreeve::AssetReference iconRef;
  bool hideItemInfo = false;

  bool HideItemInfo() const { return hideItemInfo; }
  /// The referenced keys; the empty text when a reference is missing, never null.
  const std::string& NonInteractablePrefabKey() const { return nonInteractablePrefabRef.key; }
  const std::string& InteractablePrefabKey() const { return interactablePrefabRef.key; }
  const std::string& IconKey() const { return iconRef.key; }
};

}  // namespace TolvarGame::Balance::Halvern
