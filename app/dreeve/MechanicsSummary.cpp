/*
 * Measures how much of the game a run exercised. `ReadMechanics` gathers counters from the
 * statistics objects in the global container and from the engine's audio system into one
 * fixed-order list. `WriteMechanicsSummary` and `NotReached` work on that list alone, so a caller
 * can read once and use the same figures for both. A missing source leaves its counters at zero,
 * which makes a mechanic that never started look the same as one that was never used.
 */
#include "app/dreeve/MechanicsSummary.h"

#include <ostream>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/di/Container.h"
#include "engine/di/LifetimeScope.h"
#include "engine/sdk/LocalAttributionSdk.h"
#include "engine/sdk/LocalSocialSdk.h"
#include "game/analytics/AnalyticAggregator.h"
#include "game/analytics/StrovaAnalyticsModule.h"
#include "game/buildings/BuildingStatistics.h"
#include "game/combat/CombatRecord.h"
#include "game/mining/MiningStatistics.h"
#include "game/tiles/TileStatistics.h"
#include "game/treasure/TreasureStatistics.h"

namespace dreeve::app {
namespace {

// Adds up three separate channels: 5 attribution events, 1 activation and 4 started posts give 10.
// Posts count from the moment they start, whether or not an answer came. A channel whose object
// was not created, or is of another type, adds nothing.
std::int64_t EventsSent(Container& container) {
  std::int64_t sent = 0;
  if (const auto* sdk = dynamic_cast<const LocalAttributionSdk*>(container.FindCreated<IAttributionSdk>()))
    sent += static_cast<std::int64_t>(sdk->Events().size());
  if (const auto* sdk = dynamic_cast<const LocalSocialSdk*>(container.FindCreated<ISocialSdk>()))
    sent += sdk->ActivationCount();
  if (auto* aggregator = container.FindCreated<TolvarGames::Analytics::AnalyticAggregator>())
    for (const auto& entry : aggregator->AnalyticModules())
      if (const auto* http = dynamic_cast<const TolvarGames::Analytics::StrovaAnalyticsModule*>(entry.Get()))
        sent += http->PostCounts().started;
  return sent;
}

}  // namespace

std::vector<MechanicCount> ReadMechanics(Engine& engine) {
  // The zeros are the result for whatever is not found below, so the list has the same entries
  // even without a scope.
  std::int64_t mined = 0, picked = 0, paid = 0, stages = 0, tiles = 0, sites = 0, chests = 0, killed = 0, hits = 0,
               events = 0;
  LifetimeScope* scope = LifetimeScope::FindByTypeName("GlobalDIContainer");
  if (scope != nullptr && scope->IsBuilt()) {
    Container& container = scope->GetContainer();
    if (const auto* mining = container.FindCreated<Mining::MiningStatistics>()) {
      // Hits that did no damage are taken out: 30 hits with 4 of them harmless count as 26 mined.
      mined = mining->Hits() - mining->ZeroDamageHits();
      picked = mining->UnitsPicked();
    }
    if (const auto* buildings = container.FindCreated<Buildings::BuildingStatistics>()) {
      paid = buildings->UnitsPaid();
      stages = buildings->StageAdvances();
    }
    // Tiles, sites and chests have no counter of their own here; the sizes of the recorded
    // collections serve as the counts.
    if (const auto* opened = container.FindCreated<Tiles::TileStatistics>())
      tiles = static_cast<std::int64_t>(opened->Opened().size());
    if (const auto* treasure = container.FindCreated<Treasure::TreasureStatistics>()) {
      sites = static_cast<std::int64_t>(treasure->FinishedSites().size());
      chests = static_cast<std::int64_t>(treasure->OpenedChests().size());
    }
    if (const auto* combat = container.FindCreated<Combat::CombatRecord>()) {
      killed = combat->Kills();
      hits = combat->PlayerHits();
    }
    events = EventsSent(container);
  }
  // Sounds come from the engine and not from the container, so they are counted even when there is
  // no built global scope.
  const AudioSystem* audio = engine.FindSystem<AudioSystem>();
  const std::int64_t sounds = audio != nullptr ? static_cast<std::int64_t>(audio->PlayCount()) : 0;
  // The names are both the printed labels and what `NotReached` returns, so renaming one changes
  // both outputs.
  return {{"mined", mined},
          {"picked", picked},
          {"paid", paid},
          {"stages advanced", stages},
          {"tiles opened", tiles},
          {"sites dug", sites},
          {"chests opened", chests},
          {"enemies killed", killed},
          {"hits taken", hits},
          {"sounds played", sounds},
          {"events sent", events}};
}

void WriteMechanicsSummary(const std::vector<MechanicCount>& mechanics, std::ostream& out) {
  for (const MechanicCount& mechanic : mechanics)
    out << "dreeve: " << (mechanic.Reached() ? "reached " : "not reached ") << mechanic.name << ": " << mechanic.count
        << "\n";
}

// Keeps the order of the input; an empty result means that each mechanic in the list was reached
// at least once.
std::vector<std::string> NotReached(const std::vector<MechanicCount>& mechanics) {
  std::vector<std::string> names;
  for (const MechanicCount& mechanic : mechanics)
    if (!mechanic.Reached()) names.push_back(mechanic.name);
  return names;
}

}  // namespace dreeve::app
