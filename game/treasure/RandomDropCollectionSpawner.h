#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/di/IInjectable.h"
#include "game/foundation/commands/ICommandRunner.h"
#include "game/game_data/DropCollectionBalance.h"
#include "game/game_data/IAssetBalance.h"

namespace dreeve {
class TypeRegistry;
class InjectionRegistry;
}  // namespace dreeve

namespace Treasure {

/// Drops one loot list picked at random from its own, at its own position (a dig site's per-hit
/// extra loot). Bad content is logged and drops nothing: an empty list, or a picked entry that is
/// empty.
class RandomDropCollectionSpawner : public dreeve::Component, public TolvarGames::Utils::IInjectable {
 public:
  std::vector<dreeve::Ref<GameData::DropCollectionBalanceAsset>> dropCollections;

  /// The injection method; keeps only the runner (a global service that outlives the spawner).
  void Construct(TolvarGames::Command::Interfaces::ICommandRunner* commandRunner, GameData::IAssetBalance* balance);
  /// One random extra drop through `SpawnDropLootCommand`, at frequency 0. Nothing before `Construct`.
  void Spawn();

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);
  static void RegisterInjection(dreeve::InjectionRegistry& injection);

 private:
  TolvarGames::Command::Interfaces::ICommandRunner* commandRunner = nullptr;
};

}  // namespace Treasure
