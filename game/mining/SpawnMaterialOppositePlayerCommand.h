#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/contracts/ICharactersFactory.h"
#include "game/foundation/commands/CommandWithPayloadAsset.h"
#include "game/foundation/commands/ICommandRunner.h"
#include "game/game_data/MaterialObject.h"

namespace dreeve {
class TypeRegistry;
class InjectionRegistry;
}  // namespace dreeve

namespace Mining {

/// One piece to throw away from the player.
struct SpawnMaterialOppositePlayerPayload {
  dreeve::Ref<TolvarGame::Balance::Halvern::MaterialObjectAsset> MaterialToSpawn;
  int MaterialAmount = 0;
  dreeve::Vector3 SpawnPosition{0.f};
};

/// Throws one piece carrying the whole amount `dropMaterialRange` beyond the source, on the side
/// away from the player (the player found through the characters factory now). Without a player,
/// or with the player on the source, the piece gets no push and lands on the mesh point nearest the
/// source. A command asset.
class SpawnMaterialOppositePlayerCommand
    : public TolvarGames::Command::Assets::CommandWithPayloadAsset<SpawnMaterialOppositePlayerPayload> {
 public:
  float dropMaterialRange = 2;

  void Construct(GameFlow::ICharactersFactory* charactersFactory,
                 TolvarGames::Command::Interfaces::ICommandRunner* commandRunner);
  void Execute(SpawnMaterialOppositePlayerPayload payload) override;

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);
  static void RegisterInjection(dreeve::InjectionRegistry& injection);

 private:
  GameFlow::ICharactersFactory* charactersFactory = nullptr;
  TolvarGames::Command::Interfaces::ICommandRunner* commandRunner = nullptr;
};

}  // namespace Mining
