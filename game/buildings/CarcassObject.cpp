/*
 * Carries a stage from its price to its upgrade through the storage in `container`. The price
 * object goes to the storage, the storage's full event starts `Finish`, and `Finish` ends in the
 * callback given to `SubscribeOnUpgraded`. Pricing and enabling may come in either order, since
 * both work on the one object from `EnsurePrice`. Without a storage the stage reports no materials
 * and cannot be interacted with.
 */
#include "game/buildings/CarcassObject.h"

#include <utility>

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tasks/Scheduler.h"

namespace Buildings {

void CarcassObject::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterEnum<BuildingAlignment>("BuildingAlignment", {{"None", BuildingAlignment::None},
                                                                 {"Top", BuildingAlignment::Top},
                                                                 {"Bottom", BuildingAlignment::Bottom},
                                                                 {"Left", BuildingAlignment::Left},
                                                                 {"Right", BuildingAlignment::Right}});
  registry.RegisterStruct<AlignmentTransform>("AlignmentTransform")
      .Field("alignment", &AlignmentTransform::alignment)
      .Field("aligningTransform", &AlignmentTransform::aligningTransform)
      .Field("targetTransform", &AlignmentTransform::targetTransform);
  registry.RegisterComponent<CarcassObject>("CarcassObject")
      .Field("container", &CarcassObject::container)
      .Field("OnFinished", &CarcassObject::OnFinished)
      .Field("upgradeDelay", &CarcassObject::upgradeDelay)
      .Min(0)
      .Field("alignmentTransforms", &CarcassObject::alignmentTransforms);
}

MaterialsPriceChangable& CarcassObject::EnsurePrice() {
  if (!price) price = std::make_unique<MaterialsPriceChangable>();
  return *price;
}

void CarcassObject::OnEnable() {
  MaterialsPriceChangable& stagePrice = EnsurePrice();
  if (MaterialsStorage* storage = container.Get()) {
    storage->SetPriceComponent(&stagePrice);
    // The handler captures `this`, so the subscription is kept in a member and dropped in
    // `OnDisable`. `Forget` lets the task run on without the storage's event waiting for it.
    containerFull = storage->OnContainerFull.Subscribe([this] { Finish().Forget(); });
  }
}

// The price and the upgrade callback stay, so the next `OnEnable` hands the storage the same price
// object.
void CarcassObject::OnDisable() {
  containerFull.Reset();
}

void CarcassObject::SubscribeOnUpgraded(std::function<void()> onUpgraded) {
  OnUpgraded = std::move(onUpgraded);
}

void CarcassObject::SetStagePriceToUpgrade(const GameData::MaterialStackCollection* priceToUpgrade) {
  MaterialsPriceChangable& stagePrice = EnsurePrice();
  // `SetPrice` ignores null and would leave the earlier lines payable, hence the separate
  // `ResetPrice`.
  if (priceToUpgrade != nullptr)
    stagePrice.SetPrice(priceToUpgrade);
  else
    stagePrice.ResetPrice();
  // A stage may be priced before its first `OnEnable`, so the storage is given the price here too.
  if (MaterialsStorage* storage = container.Get()) storage->SetPriceComponent(&stagePrice);
}

std::shared_ptr<GameData::MaterialStackCollection> CarcassObject::GetMaterialsToUpgrade() {
  const MaterialsStorage* storage = container.Get();
  if (storage == nullptr) return nullptr;
  // The cast shares ownership with the storage, so the caller's collection stays alive even if the
  // storage is given another one.
  return std::dynamic_pointer_cast<GameData::MaterialStackCollection>(storage->SharedCurrentMaterials());
}

void CarcassObject::SetMaterials(std::shared_ptr<GameData::MaterialStackCollection> foundationDataMaterials) {
  if (MaterialsStorage* storage = container.Get()) storage->Initialize(std::move(foundationDataMaterials));
}

void CarcassObject::SetAlignment(BuildingAlignment alignment) {
  // The loop does not stop at the first match: two entries for `Left` move two parts. A side
  // without entries moves nothing.
  for (const AlignmentTransform& entry : alignmentTransforms) {
    if (entry.alignment != alignment) continue;
    dreeve::Transform* aligning = entry.aligningTransform.Get();
    const dreeve::Transform* target = entry.targetTransform.Get();
    if (aligning != nullptr && target != nullptr)
      aligning->SetPositionAndRotation(target->Position(), target->Rotation());
  }
}

bool CarcassObject::CanInteract() {
  const MaterialsStorage* storage = container.Get();
  return storage != nullptr && storage->gameObject()->activeSelf();
}

void CarcassObject::SetInteractionEnabled(bool value) {
  if (MaterialsStorage* storage = container.Get()) storage->gameObject()->SetActive(value);
}

dreeve::Task<> CarcassObject::Finish() {
  co_await dreeve::BindTo(this);
  OnFinished.Invoke();
  if (upgradeDelay > 0) co_await dreeve::Delay(upgradeDelay);
  // Read only after the wait, so a callback set or replaced during the delay is the one that runs.
  if (OnUpgraded) OnUpgraded();
}

}  // namespace Buildings
