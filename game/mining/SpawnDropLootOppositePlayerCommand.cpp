/*
 * Chooses between two ways of dropping loot and leaves the work to another command. A lone stack
 * that is small enough becomes one piece thrown away from the player; other drops go unchanged to
 * SpawnDropLootCommand.
 */
#include "game/mining/SpawnDropLootOppositePlayerCommand.h"

#include "engine/content/TypeRegistry.h"
#include "engine/di/InjectionRegistry.h"
#include "game/game_data/MaterialObject.h"
#include "game/mining/SpawnMaterialOppositePlayerCommand.h"

namespace Mining {

void SpawnDropLootOppositePlayerCommand::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterAsset<SpawnDropLootOppositePlayerCommand>("SpawnDropLootOppositePlayerCommand")
      .Field("maxMaterialAmount", &SpawnDropLootOppositePlayerCommand::maxMaterialAmount);
}

void SpawnDropLootOppositePlayerCommand::RegisterInjection(dreeve::InjectionRegistry& injection) {
  injection.Method(&SpawnDropLootOppositePlayerCommand::Construct);
}

void SpawnDropLootOppositePlayerCommand::Construct(TolvarGames::Command::Interfaces::ICommandRunner* runner,
                                                   GameData::IAssetBalance* balance) {
  commandRunner = runner;
  assetBalance = balance;
}

void SpawnDropLootOppositePlayerCommand::Execute(SpawnDropLootPayload payload) {
  const GameData::DropCollectionBalanceAsset* drop = payload.Drop.Get();
  if (drop != nullptr && drop->RecordRef().DropMaterials.size() == 1 && assetBalance != nullptr) {
    const GameData::MaterialStack stack = drop->RecordRef().DropMaterials.front();
    // With the default limit of 1, a lone stack of 1 unit is thrown and one of 2 units is shared
    // out. Amounts of 0 or less pass too, and SpawnMaterialCommand turns them down with a warning.
    if (stack.Amount <= maxMaterialAmount) {
      commandRunner->Execute<SpawnMaterialOppositePlayerCommand>(SpawnMaterialOppositePlayerPayload{
          assetBalance->GetObjectAsset<TolvarGame::Balance::Halvern::MaterialObjectAsset>(stack.MaterialId),
          stack.Amount, payload.SpawnPosition});
      return;
    }
  }
  // An absent or empty drop also lands here, so the warning about it comes from that command.
  commandRunner->Execute<SpawnDropLootCommand>(payload);
}

}  // namespace Mining
