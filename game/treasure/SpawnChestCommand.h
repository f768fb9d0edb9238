#pragma once

#include "engine/content/AssetReference.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "game/audio/IAudioService.h"
#include "game/contracts/ICharactersFactory.h"
#include "game/foundation/commands/CommandWithPayloadAsset.h"
#include "game/game_data/DropCollectionBalance.h"
#include "game/treasure/Chest.h"
#include "game/treasure/IChestSpawnerService.h"
#include "game/treasure/TreasurePlaceView.h"

namespace dreeve {
class TypeRegistry;
class InjectionRegistry;
}  // namespace dreeve

namespace Treasure {

struct SpawnChestPayload {
  dreeve::AssetReference Prefab;
  dreeve::Ref<GameData::DropCollectionBalanceAsset> DropCollectionBalanceAsset;
  dreeve::Vector3 Position{0.f};
  dreeve::Quaternion Rotation{1.f, 0.f, 0.f, 0.f};
  /// The dig site's view whose partly-dug object the chest replaces; may be empty.
  dreeve::Ref<Treasure::TreasurePlaceView> TreasurePlaceView;
  bool IsPlayJumpAnimation = false;
  /// Snap the position to the navigation mesh.
  bool SamplePosition = false;
};

/// Spawns a chest through the chest spawner (a new "Chest_" id), clears the dig site's partly-dug
/// object, and, when asked, makes the chest jump `jumpLenght` away from the player onto the
/// navigation mesh (the unsnapped point when the mesh has none; in place when the player stands on
/// it or there is no player): untouchable until it lands, then its grounded effect plays. Returns
/// at once; the routine is bound to the command. A command asset.
class SpawnChestCommand : public TolvarGames::Command::Assets::CommandWithPayloadAsset<SpawnChestPayload> {
 public:
  float jumpLenght = 3;
  float jumpHeight = 2;
  float jumpDuration = 0.5f;

  void Construct(IChestSpawnerService* chestSpawner, GameFlow::ICharactersFactory* charactersFactory,
                 Audio::IAudioService* audioService);
  void Execute(SpawnChestPayload payload) override;

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);
  static void RegisterInjection(dreeve::InjectionRegistry& injection);

 private:
  dreeve::Task<> Spawn(SpawnChestPayload payload);
  dreeve::Task<> PlayJumpAnimationWithSoundAndVfx(dreeve::Ref<Chest> chest);

  IChestSpawnerService* chestSpawner = nullptr;
  GameFlow::ICharactersFactory* charactersFactory = nullptr;
  Audio::IAudioService* audioService = nullptr;
};

}  // namespace Treasure
