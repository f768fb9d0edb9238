#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/di/IDisposable.h"
#include "engine/di/IInjectable.h"
#include "engine/tasks/Task.h"
#include "game/buildings/BuildingAlignment.h"
#include "game/buildings/BuildingStatistics.h"
#include "game/buildings/IFoundationStage.h"
#include "game/contracts/IActivatedOnTileOpened.h"
#include "game/foundation/components/IdComponent.h"
#include "game/foundation/injection/IAssetProvider.h"
#include "game/game_data/UpgradeChainBalanceObject.h"
#include "game/mining/IInteractableObject.h"
#include "game/save_load/IHaveState.h"
#include "game/save_load/IProgressService.h"

namespace dreeve {
class TypeRegistry;
class InjectionRegistry;
}  // namespace dreeve

namespace Buildings {

/// A building site on a tile, walking through the stages of its upgrade chain: stage level n shows
/// the view made from the chain's n-th template and, while the chain prices level n, asks that
/// price. A paid stage (`CarcassObject`) tells the foundation when it is paid; the foundation then
/// advances a level, makes the next view when its template differs (the old view goes once the new
/// one exists) and gives the stage its price and an empty storage. It implements the state-owner
/// contract, but nothing registers it: each load of the level starts it at level 0, empty.
///
/// Started by `Construct` (the level's injection). View changes are made one at a time. Its
/// routines are bound to it; a view still on its way when the foundation goes is released when it
/// arrives. Decisions:
/// - A view that cannot be made (a missing template, a failing injection) logs an error naming the
///   building, the level and the template; the foundation keeps its old view and stage and stays
///   ready for later changes (the template's key counts only once its view exists).
/// - A paid stage at a level its chain does not price is not payable (no previous stage's price
///   again) and logs a content error naming the chain's file.
class BuildingFoundation : public dreeve::Component,
                           public SaveLoad::IHaveState,
                           public dreeve::IDisposable,
                           public TolvarGames::Utils::IInjectable,
                           public Mining::IInteractableObject,
                           public Tiles::IActivatedOnTileOpened {
 public:
  dreeve::Ref<Foundation::IdComponent> idComponent;
  dreeve::Ref<GameData::UpgradeChainBalanceObjectAsset> upgradeChain;
  bool playTileOpenAnimation = true;
  BuildingAlignment buildingAlignment = BuildingAlignment::None;
  /// Counts the stage advances when set (injected).
  BuildingStatistics* statistics = nullptr;

  /// The id of `idComponent` (empty without one).
  const std::string& Id() const;

  /// The injection method: keeps the services (global, outliving the building), starts
  /// `InitState` without waiting and switches interaction on. Running it again starts over at
  /// level 0 (the view stays when the template is the same).
  void Construct(SaveLoad::IProgressService* progressService, Foundation::IAssetProvider* assetProvider);

  /// Level 0 with an empty storage.
  dreeve::Task<> InitState() override;
  /// A new record of the level and the current stage's committed materials.
  std::shared_ptr<SaveLoad::IStateObjectData> GetState() override;
  /// Adopts a `BuildingFoundationStateData`; any other record is ignored with a warning.
  dreeve::Task<> SetStateAsync(std::shared_ptr<SaveLoad::IStateObjectData> record) override;
  /// Unregisters the id from the progress service (when one was injected).
  void Dispose() override;

  bool CanInteract() override { return interactionEnabled; }
  /// Stored and passed on to the current stage (a stage still on its way receives it when set up).
  void SetInteractionEnabled(bool value) override;
  void HandleOnTileOpened(bool opened, bool animated, float animationDuration) override;

  int BuildingStageLevel() const { return buildingStageLevel; }
  /// The stage of the current view, or null (none yet, being replaced, or a view without a
  /// stage). For the current call.
  IFoundationStage* FoundationStage() const { return foundationStage.Get(); }
  /// The current view, or null. For the current call.
  dreeve::GameObject* InstancedViewObject() const { return instancedViewObject.Get(); }
  const std::string& InstancedTemplateKey() const { return instancedTemplateKey; }
  bool ViewInstancingInProcess() const { return viewInstancingInProcess; }

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);
  static void RegisterInjection(dreeve::InjectionRegistry& injection);

 private:
  dreeve::Task<> ChangeBuildingLevel(int level);
  dreeve::Task<> SetObjectView(int level);
  dreeve::Task<> IncreaseStageLevel();
  /// True when the current view was made from `key`; otherwise the current view becomes the one to
  /// replace and the stage is cleared until its successor is set up.
  bool CheckInstanceAlreadyCreated(const std::string& key);
  void SetupInstancedStage();
  IUpgradableBuildingStage* UpgradableStage() const;
  std::string Describe() const;
  std::string ChainFile() const;

  std::string instancedTemplateKey;
  dreeve::Ref<dreeve::GameObject> instancedViewObject;
  dreeve::Ref<dreeve::GameObject> oldInstance;
  dreeve::Ref<IFoundationStage> foundationStage;
  dreeve::Ref<IFoundationStage> replacedStage;  // the stage to restore when its successor fails
  int buildingStageLevel = 0;
  SaveLoad::IProgressService* progressService = nullptr;
  dreeve::Ref<Foundation::IAssetProvider> assetProvider;
  bool interactionEnabled = false;
  bool viewInstancingInProcess = false;
};

}  // namespace Buildings
