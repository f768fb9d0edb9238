/*
 * Enters the buildings into the shared registries in a fixed order: the mining first, then the
 * content types, then the injection. Each class describes itself through its static
 * `RegisterContentTypes` and, where it takes injected services, `RegisterInjection`. The code here
 * only decides which classes take part and when.
 */
#include "game/buildings/BuildingsRegistration.h"

#include "engine/content/Registries.h"
#include "engine/content/TypeRegistry.h"
#include "engine/di/InjectionRegistry.h"
#include "game/buildings/BuildingFoundation.h"
#include "game/buildings/CarcassObject.h"
#include "game/buildings/InteractionZone.h"
#include "game/buildings/MarketBuilding.h"
#include "game/buildings/MaterialUI.h"
#include "game/buildings/MaterialsPriceAuthoring.h"
#include "game/buildings/MaterialsStorage.h"
#include "game/buildings/MaterialsUI.h"
#include "game/buildings/MaterialsUIShowAnimation.h"
#include "game/buildings/OutputMaterialContainerView.h"
#include "game/buildings/ProductionMaterialContainerUI.h"
#include "game/buildings/ProgressBarUI.h"
#include "game/buildings/PutMaterialsCommand.h"
#include "game/buildings/PutMaterialsInteraction.h"
#include "game/buildings/TakeMaterialToPlayerCommand.h"
#include "game/mining/MiningRegistration.h"

namespace Buildings {

void RegisterBuildings(dreeve::Registries& registries) {
  // A false from `Begin` leaves before any registration, the mining's included.
  if (!registries.Begin("Buildings")) return;
  Mining::RegisterMining(registries);

  dreeve::TypeRegistry& registry = registries.types;
  // A new component or command of the buildings needs its call in this list. Helper structs come
  // in with the class that uses them, as `AlignmentTransform` does with the carcass and
  // `MaterialStackAuthoring` with the authored price.
  InteractionZone::RegisterContentTypes(registry);
  MaterialsStorage::RegisterContentTypes(registry);
  MaterialsPriceAuthoring::RegisterContentTypes(registry);
  PutMaterialsInteraction::RegisterContentTypes(registry);
  CarcassObject::RegisterContentTypes(registry);
  MarketBuilding::RegisterContentTypes(registry);
  BuildingFoundation::RegisterContentTypes(registry);
  MaterialUI::RegisterContentTypes(registry);
  MaterialsUI::RegisterContentTypes(registry);
  MaterialsUIShowAnimation::RegisterContentTypes(registry);
  ProgressBarUI::RegisterContentTypes(registry);
  ProductionMaterialContainerUI::RegisterContentTypes(registry);
  OutputMaterialContainerView::RegisterContentTypes(registry);
  PutMaterialsCommand::RegisterContentTypes(registry);
  TakeMaterialToPlayerCommand::RegisterContentTypes(registry);

  dreeve::InjectionRegistry& injection = registries.Injection();
  // These classes stand in the type list above as well: a class with injected members needs both
  // calls.
  PutMaterialsInteraction::RegisterInjection(injection);
  MarketBuilding::RegisterInjection(injection);
  BuildingFoundation::RegisterInjection(injection);
  MaterialsUI::RegisterInjection(injection);
  PutMaterialsCommand::RegisterInjection(injection);
  TakeMaterialToPlayerCommand::RegisterInjection(injection);
}

}  // namespace Buildings
