#pragma once

#include <vector>

#include "engine/core/Lifetime.h"
#include "game/game_data/MaterialStack.h"
#include "game/game_data/MaterialStackCollection.h"

namespace Buildings {

/// A price: the material lines to pay, in order (one material may have several lines). The storage
/// that asks it keeps a `dreeve::Ref<IMaterialsPriceComponent>`, which reads empty once the price's
/// owner is gone (hence the `LifetimeOwner` base, for the plain prices as for components).
class IMaterialsPriceComponent : public virtual dreeve::LifetimeOwner {
 public:
  ~IMaterialsPriceComponent() override = default;

  /// The lines; empty when there is nothing to pay. Valid until the price changes.
  virtual const std::vector<GameData::MaterialStack>& FullPrice() const = 0;
  /// False while the price has not been set (a changeable price before its first `SetPrice`): a
  /// storage with such a price takes nothing and is never full.
  virtual bool HasPrice() const { return true; }
};

/// A price its owner sets per stage (the building foundation, through its carcass stage).
class IChangableMaterialsPriceComponent : public IMaterialsPriceComponent {
 public:
  /// Takes the collection's stacks in order as the new lines (copied, not merged); null keeps the
  /// previous price.
  virtual void SetPrice(const GameData::MaterialStackCollection* stackCollection) = 0;
};

/// Something that states the materials it requires (an authored price). Nothing reads it.
class IRequireMaterials {
 public:
  virtual ~IRequireMaterials() = default;
  virtual const std::vector<GameData::MaterialStack>& FullPrice() const = 0;
};

}  // namespace Buildings
