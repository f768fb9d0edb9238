/*
 * Prints combat figures from one shared `CombatRecord`, which other code fills and this code only
 * reads. Both functions fetch the record anew on each call, so no pointer is kept that could
 * outlive the scope. A missing record is reported as zeros and is not treated as an error.
 */
#include "app/dreeve/CombatStatus.h"

#include <ostream>

#include "engine/di/Container.h"
#include "engine/di/LifetimeScope.h"
#include "game/combat/CombatRecord.h"

namespace dreeve::app {
namespace {

const Combat::CombatRecord* MadeCombatRecord() {
  LifetimeScope* scope = LifetimeScope::FindByTypeName("GlobalDIContainer");
  // An unbuilt scope counts as having no record, so its container is not touched.
  if (scope == nullptr || !scope->IsBuilt()) return nullptr;
  return scope->GetContainer().FindCreated<Combat::CombatRecord>();
}

}  // namespace

std::string DescribeCombatStatus() {
  const Combat::CombatRecord* record = MadeCombatRecord();
  if (record == nullptr) return " enemies=0 dead=0 shots=0 kills=0";
  return " enemies=" + std::to_string(record->EnemiesAlive()) + " dead=" + std::to_string(record->EnemiesDead()) +
         " shots=" + std::to_string(record->Shots()) + " kills=" + std::to_string(record->Kills());
}

void WriteCombatSummary(std::ostream& out) {
  const Combat::CombatRecord* record = MadeCombatRecord();
  if (record == nullptr) {
    // Without a record this line is the whole output; no projectile lines follow.
    out << "dreeve: combat: 0 spawns, 0 kills, 0 shots\n";
    return;
  }
  out << "dreeve: combat: " << record->Spawns() << " spawns, " << record->Kills() << " kills, " << record->Shots()
      << " shots, " << record->TurretVolleys() << " turret volleys\n";
  for (const auto& [kind, tally] : record->PerKind())
    out << "dreeve: projectile " << kind << ": " << tally.shots << " shots, " << tally.hits << " hits, " << tally.kills
        << " kills\n";
}

}  // namespace dreeve::app
