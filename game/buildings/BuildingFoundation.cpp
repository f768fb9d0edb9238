/*
 * Takes a building through its levels by storing the level, making its view asynchronously and
 * giving the stage found on that view its price. Construct starts at level 0, SetStateAsync goes
 * to a recorded level and a paid stage's callback advances by one; all three go through
 * ChangeBuildingLevel and hand over the materials after it. SetObjectView makes one view at a
 * time, guarded by viewInstancingInProcess, and sets the old view and stage aside until the new
 * view exists or has failed.
 */
#include "game/buildings/BuildingFoundation.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/content/ContentCatalog.h"
#include "engine/content/ContentError.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/InjectionRegistry.h"
#include "engine/tasks/Scheduler.h"
#include "game/contracts/ActivatedOnTileOpenedExtention.h"
#include "game/save_load/records/BuildingFoundationStateData.h"

namespace Buildings {

namespace {

// Id returns a reference, so its empty answer needs a string that outlives the call.
const std::string kNoId;

// Walks up the parents and puts each name in front: "House" under "Tile" under "Level" gives
// "Level/Tile/House".
std::string PathOf(const dreeve::GameObject& object) {
  std::string path = object.Name();
  for (const dreeve::Transform* t = object.transform()->parent(); t != nullptr; t = t->parent())
    path = t->gameObject()->Name() + "/" + path;
  return path;
}

// Not bound to the foundation: when the foundation went while its view was on the way (its level
// was unloaded), the view belongs to nothing and is released here as it arrives.
dreeve::Task<dreeve::GameObject*> InstantiateView(dreeve::Ref<Foundation::IAssetProvider> provider, std::string key,
                                                  dreeve::Vector3 at, dreeve::LifetimeToken owner) {
  // This pointer serves only to start the request. After the wait the provider is asked for again
  // through its Ref, since it may have gone in the meantime.
  Foundation::IAssetProvider* maker = provider.Get();
  if (maker == nullptr) throw std::runtime_error("the asset provider is gone");
  dreeve::GameObject* made = co_await maker->InstantiateAsyncObjectInjectable(std::move(key), at);
  if (made != nullptr && !owner.IsAlive()) {
    if (Foundation::IAssetProvider* live = provider.Get())
      live->ReleaseInstance(made);
    else
      dreeve::Destroy(made);
    co_return nullptr;
  }
  co_return made;
}

}  // namespace

void BuildingFoundation::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<BuildingFoundation>("BuildingFoundation")
      .Field("idComponent", &BuildingFoundation::idComponent)
      .Field("upgradeChain", &BuildingFoundation::upgradeChain)
      .Field("playTileOpenAnimation", &BuildingFoundation::playTileOpenAnimation)
      .Field("buildingAlignment", &BuildingFoundation::buildingAlignment)
      .Method("SetInteractionEnabled", &BuildingFoundation::SetInteractionEnabled);
}

void BuildingFoundation::RegisterInjection(dreeve::InjectionRegistry& injection) {
  injection.Field(&BuildingFoundation::statistics);
  injection.Method(&BuildingFoundation::Construct);
}

const std::string& BuildingFoundation::Id() const {
  const Foundation::IdComponent* id = idComponent.Get();
  return id != nullptr ? id->Id() : kNoId;
}

std::string BuildingFoundation::Describe() const {
  return "\"" + PathOf(*gameObject()) + "\"";
}

std::string BuildingFoundation::ChainFile() const {
  const GameData::UpgradeChainBalanceObjectAsset* chain = upgradeChain.Get();
  if (chain == nullptr) return {};
  const dreeve::CatalogEntry* entry = dreeve::ContentCatalog::Current().FindEntry(chain->Key());
  // Without a catalog entry the chain's key stands in, so the error still names the chain.
  return entry != nullptr ? entry->file : chain->Key();
}

void BuildingFoundation::Construct(SaveLoad::IProgressService* progress, Foundation::IAssetProvider* provider) {
  progressService = progress;
  assetProvider = dreeve::Ref<Foundation::IAssetProvider>(provider);
  if (upgradeChain.Get() == nullptr)
    dreeve::Log::Error("[Building] " + Describe() + " has no upgrade chain (\"upgradeChain\"): it shows nothing", this);
  InitState().Forget();
  // Does not wait for the first view: the value is stored, and SetupInstancedStage passes it to a
  // stage that arrives later.
  SetInteractionEnabled(true);
}

dreeve::Task<> BuildingFoundation::InitState() {
  co_await dreeve::BindTo(this);
  co_await ChangeBuildingLevel(0);
  // Looked up after the wait, because the level change may have installed a different stage.
  if (IUpgradableBuildingStage* stage = UpgradableStage())
    stage->SetMaterials(std::make_shared<GameData::MaterialStackCollection>());
}

std::shared_ptr<SaveLoad::IStateObjectData> BuildingFoundation::GetState() {
  std::shared_ptr<GameData::MaterialStackCollection> materials;
  // The materials stay null when the current stage is not upgradable, and also while a view is
  // being replaced, as foundationStage is empty then.
  if (IUpgradableBuildingStage* stage = UpgradableStage()) materials = stage->GetMaterialsToUpgrade();
  const dreeve::Scene* scene = gameObject()->scene();
  return std::make_shared<SaveLoad::BuildingFoundationStateData>(Id(), scene != nullptr ? scene->Name() : "",
                                                                 buildingStageLevel, std::move(materials));
}

dreeve::Task<> BuildingFoundation::SetStateAsync(std::shared_ptr<SaveLoad::IStateObjectData> record) {
  co_await dreeve::BindTo(this);
  // A null record also casts to null, so it gets the same warning and changes nothing.
  auto data = std::dynamic_pointer_cast<SaveLoad::BuildingFoundationStateData>(record);
  if (data == nullptr) {
    dreeve::Log::Warning("[Building] " + Describe() + " was handed a record that is not a building's; it is ignored",
                         this);
    co_return;
  }
  // The recorded level's view must be in place first, because the materials go to the stage found
  // on it.
  co_await ChangeBuildingLevel(data->BuildingStageLevel);
  if (IUpgradableBuildingStage* stage = UpgradableStage()) stage->SetMaterials(data->Materials);
}

void BuildingFoundation::Dispose() {
  // The service is still null when Dispose comes before Construct.
  if (progressService != nullptr) progressService->UnregisterHaveStateObject(Id());
}

void BuildingFoundation::SetInteractionEnabled(bool value) {
  interactionEnabled = value;
  if (IFoundationStage* stage = foundationStage.Get()) stage->SetInteractionEnabled(value);
}

void BuildingFoundation::HandleOnTileOpened(bool opened, bool animated, float animationDuration) {
  if (playTileOpenAnimation)
    Tiles::ActivatedOnTileOpenedExtention::ScaleHandleOnTileOpened(this, opened, animated, gameObject(),
                                                                   animationDuration);
}

// Null both when there is no stage and when the stage cannot be upgraded, so callers need only one
// check.
IUpgradableBuildingStage* BuildingFoundation::UpgradableStage() const {
  return dynamic_cast<IUpgradableBuildingStage*>(foundationStage.Get());
}

dreeve::Task<> BuildingFoundation::ChangeBuildingLevel(int level) {
  // Each routine that reads the foundation after a wait binds itself: the binding of the routine
  // awaiting it does not stop it resuming into a foundation that went with its level.
  co_await dreeve::BindTo(this);
  // Stored before the wait, so GetState already reports the new level while its view is on the
  // way.
  buildingStageLevel = level;
  co_await SetObjectView(level);
  IUpgradableBuildingStage* stage = UpgradableStage();
  if (stage == nullptr) co_return;
  const GameData::UpgradeChainBalanceObjectAsset* chain = upgradeChain.Get();
  // The price is owned by this routine and freed when it ends, so the raw pointer handed to the
  // stage below must not be kept.
  std::unique_ptr<GameData::MaterialStackCollection> price = chain != nullptr ? chain->GetPrice(level) : nullptr;
  if (price == nullptr && chain != nullptr) {
    // A paid stage the chain does not price would otherwise ask the previous stage's price again,
    // or, never priced, count as paid at once.
    dreeve::Log::Error(
        "[Building] " +
            std::string(dreeve::ContentError(ChainFile(), "value.Prices",
                                             "no price for stage " + std::to_string(level) + " (the chain has " +
                                                 std::to_string(chain->RecordRef().Prices.size()) + "), whose view \"" +
                                                 instancedTemplateKey + "\" of " + Describe() +
                                                 " is a paid stage: it cannot be paid")
                            .what()),
        this);
  }
  // Also reached when the view was kept because two levels share a template; the same stage then
  // gets the new level's price.
  stage->SetStagePriceToUpgrade(price.get());
}

bool BuildingFoundation::CheckInstanceAlreadyCreated(const std::string& key) {
  if (instancedViewObject.Get() == nullptr) return false;
  if (!key.empty() && key == instancedTemplateKey) return true;
  // Set aside rather than released, so that SetObjectView can put the stage back if the new view
  // fails. Until then UpgradableStage answers null, and the outgoing stage receives no price,
  // materials or interaction changes.
  oldInstance = instancedViewObject;
  replacedStage = foundationStage;
  foundationStage = nullptr;
  return false;
}

dreeve::Task<> BuildingFoundation::SetObjectView(int level) {
  co_await dreeve::BindTo(this);
  std::optional<std::string> key = upgradeChain.Get() != nullptr ? upgradeChain->GetPrefabKey(level) : std::nullopt;
  // Waits out a view already being made, so that the comparison below sees the finished view and
  // its key rather than a half-done change.
  co_await dreeve::WaitUntil([this] { return !viewInstancingInProcess; });
  // A level without a template key keeps the current view and stage.
  if (!key || key->empty()) co_return;
  if (CheckInstanceAlreadyCreated(*key)) co_return;

  viewInstancingInProcess = true;
  dreeve::GameObject* made = nullptr;
  std::string failure;
  try {
    // Everything is passed by value, so the helper can finish after this foundation is gone. The
    // qualified Object::Id gives the lifetime token; plain Id would be the building's own string
    // id.
    made = co_await InstantiateView(assetProvider, *key, transform()->Position(), dreeve::Object::Id());
    if (made == nullptr) failure = "the template made no object";
  } catch (const std::exception& error) {
    failure = error.what();
  }
  // Also reached after a caught exception. Left set, the flag would hold every later change at the
  // wait above.
  viewInstancingInProcess = false;
  if (!failure.empty()) {
    // The old view and stage stay, and later changes are not held up.
    dreeve::Log::Error("[Building] " + Describe() + ": the view of stage " + std::to_string(level) + " (\"" + *key +
                           "\") could not be made: " + failure,
                       this);
    // instancedViewObject and instancedTemplateKey were not touched yet, so putting the stage back
    // makes the three agree again.
    foundationStage = replacedStage;
    replacedStage = nullptr;
    oldInstance = nullptr;
    // The value may have changed while the stage was set aside and out of reach of
    // SetInteractionEnabled.
    if (IFoundationStage* stage = foundationStage.Get()) stage->SetInteractionEnabled(interactionEnabled);
    co_return;
  }

  instancedTemplateKey = *key;
  instancedViewObject = made;
  if (dreeve::GameObject* old = oldInstance.Get()) {
    // A view that the catalog does not take back is destroyed directly.
    if (!dreeve::ContentCatalog::Current().ReleaseInstance(old)) dreeve::Destroy(old);
  }
  oldInstance = nullptr;
  replacedStage = nullptr;

  dreeve::Transform* view = made->transform();
  view->SetRotation(transform()->Rotation());
  view->SetParent(transform(), true);
  // Set after the parenting, so that the view ends with local scale 1 whatever the parenting did
  // to it, and follows the foundation's scale.
  view->SetLocalScale(dreeve::Vector3(1.f));

  foundationStage = dreeve::Ref<IFoundationStage>(made->GetComponent<IFoundationStage>());
  IFoundationStage* stage = foundationStage.Get();
  if (stage == nullptr) co_return;
  if (buildingAlignment != BuildingAlignment::None) stage->SetAlignment(buildingAlignment);
  const GameData::UpgradeChainBalanceObjectAsset* chain = upgradeChain.Get();
  // At a level the chain cannot upgrade, the stage gets neither the subscription nor the
  // interaction value here.
  if (chain != nullptr && chain->CanUpgradeStage(level)) SetupInstancedStage();
}

// Runs only for a newly made view. A view kept for the next level leaves SetObjectView earlier and
// keeps its one subscription, so a payment does not advance the building twice.
void BuildingFoundation::SetupInstancedStage() {
  IFoundationStage* stage = foundationStage.Get();
  if (stage == nullptr) return;
  if (auto* upgradable = dynamic_cast<IUpgradableBuildingStage*>(stage)) {
    // The callback holds a Ref instead of this, so a stage that reports after the foundation is
    // gone has no effect. It cannot wait, hence the detached routine.
    upgradable->SubscribeOnUpgraded([self = dreeve::Ref<BuildingFoundation>(this)] {
      if (BuildingFoundation* live = self.Get()) live->IncreaseStageLevel().Forget();
    });
  }
  stage->SetInteractionEnabled(interactionEnabled);
}

dreeve::Task<> BuildingFoundation::IncreaseStageLevel() {
  co_await dreeve::BindTo(this);
  // Raised before the change, so paying level 0 asks the chain for the template and price of level
  // 1.
  ++buildingStageLevel;
  if (statistics != nullptr) statistics->RecordStageAdvance();
  co_await ChangeBuildingLevel(buildingStageLevel);
  // Needed above all when the view was kept: the same stage could otherwise still hold the
  // materials paid for the level before.
  if (IUpgradableBuildingStage* stage = UpgradableStage())
    stage->SetMaterials(std::make_shared<GameData::MaterialStackCollection>());
}

}  // namespace Buildings
