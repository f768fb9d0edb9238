#pragma once

#include "engine/core/Object.h"
#include "game/audio/IAudioService.h"
#include "game/foundation/commands/CommandWithPayloadAsset.h"
#include "game/foundation/commands/ICommandRunner.h"
#include "game/treasure/Chest.h"
#include "game/treasure/IChestSpawnerService.h"
#include "game/treasure/TreasureStatistics.h"

namespace dreeve {
class TypeRegistry;
class InjectionRegistry;
}  // namespace dreeve

namespace Treasure {

struct OpenChestPayload {
  dreeve::Ref<Treasure::Chest> Chest;
};

/// Opens a chest: scatters its drop collection from 1 unit above it (`SpawnDropLootCommand`, at
/// `spawnFrequency`), takes it out of the spawner's table, starts its open animation and plays its
/// open sound. A chest without a drop collection is logged and opens empty. A command asset.
class OpenChestCommand : public TolvarGames::Command::Assets::CommandWithPayloadAsset<OpenChestPayload> {
 public:
  float spawnFrequency = 0.1f;
  /// Told of each opening when set (injected).
  TreasureStatistics* statistics = nullptr;

  void Construct(IChestSpawnerService* chestSpawner, TolvarGames::Command::Interfaces::ICommandRunner* commandRunner,
                 Audio::IAudioService* audioService);
  void Execute(OpenChestPayload payload) override;

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);
  static void RegisterInjection(dreeve::InjectionRegistry& injection);

 private:
  IChestSpawnerService* chestSpawner = nullptr;
  TolvarGames::Command::Interfaces::ICommandRunner* commandRunner = nullptr;
  Audio::IAudioService* audioService = nullptr;
};

}  // namespace Treasure
