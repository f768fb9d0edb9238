/*
 * Reports the chests the spawner holds now, and at the end what was dug up and opened. Both
 * functions look the global container up on each call and write nothing while the object they read
 * does not exist.
 */
#include "app/dreeve/TreasureStatus.h"

#include <ostream>

#include "engine/di/Container.h"
#include "engine/di/LifetimeScope.h"
#include "game/treasure/ChestSpawnerService.h"
#include "game/treasure/TreasureStatistics.h"

namespace dreeve::app {
namespace {

Container* GlobalContainer() {
  LifetimeScope* scope = LifetimeScope::FindByTypeName("GlobalDIContainer");
  return scope != nullptr && scope->IsBuilt() ? &scope->GetContainer() : nullptr;
}

}  // namespace

std::string DescribeTreasureStatus() {
  Container* container = GlobalContainer();
  // The count is read from the concrete spawner, so another implementation of the interface gives
  // an empty text, as a missing one does.
  const auto* spawner =
      container != nullptr
          ? dynamic_cast<const Treasure::ChestSpawnerService*>(container->FindCreated<Treasure::IChestSpawnerService>())
          : nullptr;
  if (spawner == nullptr) return {};
  return " chests=" + std::to_string(spawner->ChestsCount());
}

void WriteTreasureSummary(std::ostream& out) {
  Container* container = GlobalContainer();
  const auto* counts = container != nullptr ? container->FindCreated<Treasure::TreasureStatistics>() : nullptr;
  if (counts == nullptr) return;
  out << "dreeve: treasure: dug";
  if (counts->FinishedSites().empty()) out << " nothing";
  // A space before the first site and a comma before later ones; an empty list has printed
  // "nothing" instead.
  const char* separator = " ";
  for (const auto& site : counts->FinishedSites()) {
    out << separator << site.path << " (" << site.type << ")";
    separator = ", ";
  }
  out << "; opened";
  if (counts->OpenedChests().empty()) out << " no chest";
  // Reset, because the loop above may have left it as a comma.
  separator = " ";
  for (const std::string& id : counts->OpenedChests()) {
    out << separator << id;
    separator = ", ";
  }
  out << "\n";
}

}  // namespace dreeve::app
