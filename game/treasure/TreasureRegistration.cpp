/*
 * Gathers the treasure classes' own registration functions into one call, content types first and
 * injection methods second.
 */
#include "game/treasure/TreasureRegistration.h"

#include "engine/content/Registries.h"
#include "engine/content/TypeRegistry.h"
#include "engine/di/InjectionRegistry.h"
#include "game/mining/MiningRegistration.h"
#include "game/treasure/Chest.h"
#include "game/treasure/ChestView.h"
#include "game/treasure/OpenChestCommand.h"
#include "game/treasure/RandomDropCollectionSpawner.h"
#include "game/treasure/SpawnChestCommand.h"
#include "game/treasure/TreasurePlace.h"
#include "game/treasure/TreasurePlaceView.h"

namespace Treasure {

void RegisterTreasure(dreeve::Registries& registries) {
  // When Begin returns false the call ends here, before the mining or any treasure type is
  // touched.
  if (!registries.Begin("Treasure")) return;
  // Goes first because the treasure classes build on the mining's: TreasurePlaceView, for one,
  // derives from Mining::ResourceObjectView.
  Mining::RegisterMining(registries);

  dreeve::TypeRegistry& registry = registries.types;
  RandomDropCollectionSpawner::RegisterContentTypes(registry);
  TreasurePlaceView::RegisterContentTypes(registry);
  TreasurePlace::RegisterContentTypes(registry);
  ChestView::RegisterContentTypes(registry);
  Chest::RegisterContentTypes(registry);
  SpawnChestCommand::RegisterContentTypes(registry);
  OpenChestCommand::RegisterContentTypes(registry);

  // Follows the order of the content types above. ChestView has no entry here, so a class that
  // gains injected members needs a line in both lists.
  dreeve::InjectionRegistry& injection = registries.Injection();
  RandomDropCollectionSpawner::RegisterInjection(injection);
  TreasurePlaceView::RegisterInjection(injection);
  TreasurePlace::RegisterInjection(injection);
  Chest::RegisterInjection(injection);
  SpawnChestCommand::RegisterInjection(injection);
  OpenChestCommand::RegisterInjection(injection);
}

}  // namespace Treasure
