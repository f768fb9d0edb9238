/*
 * Turns the mining services' current figures into a piece of the status line and a line of the end
 * summary. Both functions start from the built global scope's container and use FindCreated,
 * writing nothing when the service they need is absent. They keep no state between calls, so each
 * call shows the services as they stand.
 */
#include "app/dreeve/MiningStatus.h"

#include <ostream>

#include "engine/di/Container.h"
#include "engine/di/LifetimeScope.h"
#include "game/mining/IBackpackService.h"
#include "game/mining/MaterialFactory.h"
#include "game/mining/MiningStatistics.h"

namespace dreeve::app {
namespace {

Container* GlobalContainer() {
  LifetimeScope* scope = LifetimeScope::FindByTypeName("GlobalDIContainer");
  return scope != nullptr && scope->IsBuilt() ? &scope->GetContainer() : nullptr;
}

}  // namespace

std::string DescribeMiningStatus() {
  Container* container = GlobalContainer();
  if (container == nullptr) return {};
  const auto* backpack = container->FindCreated<Mining::IBackpackService>();
  if (backpack == nullptr) return {};
  std::string text = " backpack=";
  // Empty before the first entry and a comma afterwards, so two entries read "Stone:4,Wood:6" with
  // no comma at either end.
  const char* separator = "";
  for (const auto& [id, units] : backpack->Content()) {
    text += separator + id + ":" + std::to_string(units);
    separator = ",";
  }
  if (backpack->Content().empty()) text += "-";
  text += " space=" + std::to_string(backpack->SpaceOccupied()) + "/" + std::to_string(backpack->SpaceMax());
  // PiecesOut is read through the concrete factory, so an absent factory or another implementation
  // of the interface reports 0 pieces.
  const auto* factory =
      dynamic_cast<const Mining::MaterialFactory*>(container->FindCreated<Mining::IMaterialsFactory>());
  text += " pieces=" + std::to_string(factory != nullptr ? factory->PiecesOut() : 0);
  return text;
}

void WriteMiningSummary(std::ostream& out) {
  Container* container = GlobalContainer();
  const auto* counts = container != nullptr ? container->FindCreated<Mining::MiningStatistics>() : nullptr;
  if (counts == nullptr) return;
  out << "dreeve: mining: " << counts->Hits() << " hits (" << counts->ZeroDamageHits() << " with zero damage), "
      << counts->UnitsDropped() << " units dropped, " << counts->UnitsPicked() << " picked, " << counts->UnitsExpired()
      << " expired\n";
}

}  // namespace dreeve::app
