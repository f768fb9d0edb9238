/*
 * Describes construction progress in two ways. The status text walks the active scene from its
 * root objects and reads the buildings directly, so it shows their present state. The summary line
 * instead takes running totals from the statistics object in the global scope's container. The two
 * share no data, so either can have something to show while the other is empty.
 */
#include "app/dreeve/BuildingStatus.h"

#include <ostream>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/di/LifetimeScope.h"
#include "engine/ui/Text.h"
#include "game/buildings/BuildingFoundation.h"
#include "game/buildings/BuildingStatistics.h"
#include "game/buildings/CarcassObject.h"
#include "game/buildings/MaterialUI.h"
#include "game/buildings/MaterialsUI.h"

namespace dreeve::app {
namespace {

// Wood 1 and Stone 2 give "Wood:1,Stone:2". An empty collection gives "-", so the field after the
// equals sign is never blank.
std::string Stacks(const GameData::IMaterialStackCollection& collection) {
  std::string text;
  for (const GameData::MaterialStack& stack : collection.Stacks())
    text += (text.empty() ? "" : ",") + stack.MaterialId + ":" + std::to_string(stack.Amount);
  return text.empty() ? "-" : text;
}

// Gives "-" for a null view, for a view without a label and for a label with no amount switched
// on.
std::string Label(const GameObject* view) {
  std::string text;
  const auto* label = view != nullptr ? view->GetComponentInChildren<Buildings::MaterialsUI>(true) : nullptr;
  if (label != nullptr) {
    for (const auto& ref : label->materialUIs) {
      const Buildings::MaterialUI* slot = ref.Get();
      const Text* amount = slot != nullptr ? slot->textMesh.Get() : nullptr;
      // Slots that are off leave no gap: with amounts 2, 5 and 1 and the middle one off, the text
      // is "2,1", so a position in the text does not identify a slot.
      if (amount != nullptr && amount->enabled()) text += (text.empty() ? "" : ",") + amount->text();
    }
  }
  return text.empty() ? "-" : text;
}

}  // namespace

std::string DescribeBuildingStatus(Engine& engine) {
  std::string text;
  for (GameObject* root : engine.ActiveScene().RootObjects()) {
    if (root == nullptr) continue;
    for (const Buildings::BuildingFoundation* building :
         root->GetComponentsInChildren<Buildings::BuildingFoundation>(true)) {
      text += " stage=" + std::to_string(building->BuildingStageLevel());
      text += " label=" + Label(building->InstancedViewObject());
      // Only a carcass stage has a storage to read. For other stages the cast gives null, and both
      // material fields print "-", just as an empty storage does.
      const auto* carcass = dynamic_cast<Buildings::CarcassObject*>(building->FoundationStage());
      const Buildings::MaterialsStorage* storage = carcass != nullptr ? carcass->container.Get() : nullptr;
      text += " committed=" + (storage != nullptr ? Stacks(storage->CurrentMaterials()) : std::string("-"));
      text += " arrived=" + (storage != nullptr ? Stacks(storage->ArrivedMaterials()) : std::string("-"));
    }
  }
  return text;
}

void WriteBuildingSummary(std::ostream& out) {
  LifetimeScope* scope = LifetimeScope::FindByTypeName("GlobalDIContainer");
  Container* container = scope != nullptr && scope->IsBuilt() ? &scope->GetContainer() : nullptr;
  const auto* counts = container != nullptr ? container->FindCreated<Buildings::BuildingStatistics>() : nullptr;
  if (counts == nullptr) return;
  out << "dreeve: buildings: " << counts->Firings() << " firings, " << counts->UnitsPaid() << " units paid, "
      << counts->StageAdvances() << " stage advances\n";
}

}  // namespace dreeve::app
