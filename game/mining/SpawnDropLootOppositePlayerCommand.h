#pragma once

#include "game/foundation/commands/CommandWithPayloadAsset.h"
#include "game/foundation/commands/ICommandRunner.h"
#include "game/game_data/IAssetBalance.h"
#include "game/mining/SpawnDropLootCommand.h"

namespace dreeve {
class TypeRegistry;
class InjectionRegistry;
}  // namespace dreeve

namespace Mining {

/// A dig site's drop: a single stack of at most `maxMaterialAmount` units is thrown as one piece
/// away from the player (`SpawnMaterialOppositePlayerCommand`); any other drop is shared out
/// around the point (`SpawnDropLootCommand`). A command asset.
class SpawnDropLootOppositePlayerCommand
    : public TolvarGames::Command::Assets::CommandWithPayloadAsset<SpawnDropLootPayload> {
 public:
  int maxMaterialAmount = 1;

  void Construct(TolvarGames::Command::Interfaces::ICommandRunner* commandRunner,
                 GameData::IAssetBalance* assetBalance);
  void Execute(SpawnDropLootPayload payload) override;

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);
  static void RegisterInjection(dreeve::InjectionRegistry& injection);

 private:
  TolvarGames::Command::Interfaces::ICommandRunner* commandRunner = nullptr;
  GameData::IAssetBalance* assetBalance = nullptr;
};

}  // namespace Mining
