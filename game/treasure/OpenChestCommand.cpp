/*
 * Carries out the opening that a chest's trigger requested: loot first, then the spawner's table,
 * the animation, statistics and sound. The payload holds the chest by handle, and the handle is
 * resolved again after the loot command. Injected services that are null skip their own step and
 * leave the rest running.
 */
#include "game/treasure/OpenChestCommand.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/di/InjectionRegistry.h"
#include "game/mining/SpawnDropLootCommand.h"

namespace Treasure {

void OpenChestCommand::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterAsset<OpenChestCommand>("OpenChestCommand")
      .Field("spawnFrequency", &OpenChestCommand::spawnFrequency)
      .Min(0);
}

void OpenChestCommand::RegisterInjection(dreeve::InjectionRegistry& injection) {
  injection.Method(&OpenChestCommand::Construct);
  injection.Field(&OpenChestCommand::statistics);
}

void OpenChestCommand::Construct(IChestSpawnerService* spawner,
                                 TolvarGames::Command::Interfaces::ICommandRunner* runner,
                                 Audio::IAudioService* audio) {
  chestSpawner = spawner;
  commandRunner = runner;
  audioService = audio;
}

void OpenChestCommand::Execute(OpenChestPayload payload) {
  Chest* chest = payload.Chest.Get();
  if (chest == nullptr) return;
  if (GameData::DropCollectionBalanceAsset* drop = chest->Drop()) {
    if (commandRunner != nullptr)
      commandRunner->Execute<Mining::SpawnDropLootCommand>(Mining::SpawnDropLootPayload{
          // The loot starts 1 unit above the chest's origin: a chest at (2, 0, 5) drops from (2,
          // 1, 5).
          dreeve::Ref<GameData::DropCollectionBalanceAsset>(drop),
          chest->transform()->Position() + dreeve::Vector3(0.f, 1.f, 0.f), spawnFrequency});
  } else {
    dreeve::Log::Error("[OpenChest] The chest \"" + chest->Id() + "\" has no drop collection; it opens empty", chest);
  }
  // The drop may have run other commands; the chest is checked again before it is touched.
  chest = payload.Chest.Get();
  if (chest == nullptr) return;
  // Taken out before the animation starts, because the object lives on until the animation delay
  // ends; a save in that time would otherwise write an opened chest.
  if (chestSpawner != nullptr) chestSpawner->PerformChestOpened(chest);
  dreeve::Log::Info("[Chest] \"" + chest->Id() + "\" is opened", chest);
  chest->StartOpenAnimation().Forget();
  if (statistics != nullptr) statistics->RecordChestOpened(chest->Id());
  // A chest with no valid sound key opens silently.
  if (audioService != nullptr && chest->OpenChestSound.RuntimeKeyIsValid())
    audioService->PlaySoundOneShot(chest->OpenChestSound.key);
}

}  // namespace Treasure
