#pragma once

#include <functional>
#include <memory>

#include "game/buildings/BuildingAlignment.h"
#include "game/contracts/IBelongsToTile.h"
#include "game/game_data/MaterialStackCollection.h"
#include "game/mining/IInteractableObject.h"

namespace Buildings {

/// The stage component of a building's view: what the foundation drives on the view it shows.
class IFoundationStage : public Mining::IInteractableObject, public virtual Tiles::IBelongsToTile {
 public:
  /// Snaps the stage's parts to the foundation's side `alignment`.
  virtual void SetAlignment(BuildingAlignment alignment) = 0;
};

/// A stage that is paid to reach the next one (a carcass).
class IUpgradableBuildingStage : public IFoundationStage {
 public:
  /// The callback to run once the stage is paid (and its delay is over); replaces an earlier one.
  virtual void SubscribeOnUpgraded(std::function<void()> onUpgraded) = 0;
  /// The stage's price; null means the chain prices the stage not at all.
  virtual void SetStagePriceToUpgrade(const GameData::MaterialStackCollection* priceToUpgrade) = 0;
  /// The committed collection of the stage's storage, or null when it is not a collection of the
  /// game's own type.
  virtual std::shared_ptr<GameData::MaterialStackCollection> GetMaterialsToUpgrade() = 0;
  /// Starts the stage's payment with `foundationDataMaterials` as its committed collection (shared).
  virtual void SetMaterials(std::shared_ptr<GameData::MaterialStackCollection> foundationDataMaterials) = 0;
};

}  // namespace Buildings
