/*
 * Picks one of the configured drop collections and hands it to `SpawnDropLootCommand` at this
 * object's position. `Spawn` is also registered by name as a method, so content can refer to it.
 * `Construct` must have supplied the runner first.
 */
#include "game/treasure/RandomDropCollectionSpawner.h"

#include <string>

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/di/InjectionRegistry.h"
#include "game/mining/SpawnDropLootCommand.h"

namespace Treasure {

void RandomDropCollectionSpawner::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<RandomDropCollectionSpawner>("RandomDropCollectionSpawner")
      .Field("dropCollections", &RandomDropCollectionSpawner::dropCollections)
      .Method("Spawn", &RandomDropCollectionSpawner::Spawn);
}

void RandomDropCollectionSpawner::RegisterInjection(dreeve::InjectionRegistry& injection) {
  injection.Method(&RandomDropCollectionSpawner::Construct);
}

// The balance is accepted but not kept, since the collections are direct asset references and need
// no lookup by id.
void RandomDropCollectionSpawner::Construct(TolvarGames::Command::Interfaces::ICommandRunner* runner,
                                            GameData::IAssetBalance* /*balance*/) {
  commandRunner = runner;
}

void RandomDropCollectionSpawner::Spawn() {
  if (commandRunner == nullptr) return;
  if (dropCollections.empty()) {
    // A pick from an empty list would read past its end.
    dreeve::Log::Error(
        "[RandomDropCollectionSpawner] \"" + gameObject()->Name() + "\" has no drop collections; no extra drop", this);
    return;
  }
  // The upper bound has to be exclusive: with 3 collections the valid indices are 0, 1 and 2. A
  // collection listed twice occupies two indices and so gets two chances.
  const int index = dreeve::Random::Range(0, static_cast<int>(dropCollections.size()));
  const dreeve::Ref<GameData::DropCollectionBalanceAsset>& drop = dropCollections[static_cast<std::size_t>(index)];
  // An empty entry is not picked again; it uses up this call's drop.
  if (!drop) {
    dreeve::Log::Error("[RandomDropCollectionSpawner] \"" + gameObject()->Name() + "\": drop collection " +
                           std::to_string(index) + " is empty; no extra drop",
                       this);
    return;
  }
  commandRunner->Execute<Mining::SpawnDropLootCommand>(
      Mining::SpawnDropLootPayload{drop, transform()->Position(), 0.f});
}

}  // namespace Treasure
