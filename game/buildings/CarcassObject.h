#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/content/AuthoredEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "game/buildings/BuildingAlignment.h"
#include "game/buildings/IFoundationStage.h"
#include "game/buildings/MaterialsPriceChangable.h"
#include "game/buildings/MaterialsStorage.h"

namespace dreeve {
class TypeRegistry;
}

namespace Buildings {

/// A paid stage of a building: its storage (with the stage's zone and price label on the storage's
/// object) takes the stage's price; once the storage is full it raises `OnFinished`, waits
/// `upgradeDelay` seconds of game time and runs the foundation's upgrade callback. With no delay
/// the callback runs inside the storage's full event. Its price is a `MaterialsPriceChangable` it
/// makes when first enabled (or first priced) and gives the storage.
class CarcassObject : public dreeve::Component, public IUpgradableBuildingStage {
 public:
  dreeve::Ref<MaterialsStorage> container;
  dreeve::AuthoredEvent<> OnFinished;
  /// Seconds between the stage being paid and the upgrade (0 or more).
  float upgradeDelay = 0;
  std::vector<AlignmentTransform> alignmentTransforms;

  void SubscribeOnUpgraded(std::function<void()> onUpgraded) override;
  /// Sets the price's lines; null leaves the stage without a price (not payable) rather than
  /// asking the previous stage's price again.
  void SetStagePriceToUpgrade(const GameData::MaterialStackCollection* priceToUpgrade) override;
  std::shared_ptr<GameData::MaterialStackCollection> GetMaterialsToUpgrade() override;
  void SetMaterials(std::shared_ptr<GameData::MaterialStackCollection> foundationDataMaterials) override;
  void SetAlignment(BuildingAlignment alignment) override;
  /// Whether the storage's object is active itself.
  bool CanInteract() override;
  /// Activates or deactivates the storage's object (with it the zone and the label).
  void SetInteractionEnabled(bool value) override;

  /// The stage's price (null before the first enable or price).
  const MaterialsPriceChangable* Price() const { return price.get(); }

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  MaterialsPriceChangable& EnsurePrice();
  dreeve::Task<> Finish();

  std::function<void()> OnUpgraded;
  std::unique_ptr<MaterialsPriceChangable> price;
  dreeve::Subscription containerFull;
};

}  // namespace Buildings
