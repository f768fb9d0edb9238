#pragma once

#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "game/audio/IAudioService.h"
#include "game/buildings/IMaterialContainer.h"
#include "game/foundation/commands/CommandWithPayloadAsset.h"
#include "game/foundation/pools/IInstancePoolService.h"
#include "game/game_data/IAssetBalance.h"
#include "game/game_data/MaterialObject.h"
#include "game/mining/IBackpackService.h"

namespace dreeve {
class TypeRegistry;
class InjectionRegistry;
}  // namespace dreeve

namespace Buildings {

/// One unit to carry from a container to the player.
struct TakeMaterialToPlayerData {
  /// The container; used during the call only.
  IMaterialContainer* Container = nullptr;
  /// The piece starts where this object is when the piece is ready.
  dreeve::Ref<dreeve::GameObject> From;
  /// The piece chases this object (the player).
  dreeve::Ref<dreeve::GameObject> To;
};

/// Carries one unit from a production container to the player's backpack: when the container holds
/// some and the backpack has room, "MaterialOut" plays, the unit leaves the container, a pooled
/// piece flies from `From` to `To` with a jump, and after `jumpDuration` seconds "MaterialIn"
/// plays and the unit enters the backpack. Nothing runs it yet. One command asset; its routines are
/// bound to it. A container whose material has no material asset is left alone (logged once).
class TakeMaterialToPlayerCommand
    : public TolvarGames::Command::Assets::CommandWithPayloadAsset<TakeMaterialToPlayerData> {
 public:
  static constexpr int PLACE_MATERIAL_AMOUNT = 1;

  float jumpHeight = 2;
  float jumpDuration = 0.5f;

  void Construct(Foundation::IInstancePoolService* gameObjectPoolService, GameData::IAssetBalance* assetBalance,
                 Mining::IBackpackService* backpackService, Audio::IAudioService* audioService);
  /// Returns at once; the unit reaches the backpack `jumpDuration` later.
  void Execute(TakeMaterialToPlayerData data) override;

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);
  static void RegisterInjection(dreeve::InjectionRegistry& injection);

 private:
  dreeve::Task<> Deliver(std::string materialId);
  dreeve::Task<> Fly(dreeve::Ref<TolvarGame::Balance::Halvern::MaterialObjectAsset> material,
                     dreeve::Ref<dreeve::GameObject> from, dreeve::Ref<dreeve::GameObject> to);

  Audio::IAudioService* audioService = nullptr;
  Mining::IBackpackService* backpackService = nullptr;
  Foundation::IInstancePoolService* gameObjectPoolService = nullptr;
  GameData::IAssetBalance* assetBalance = nullptr;
  std::set<std::string, std::less<>> unknownMaterials;  // already logged
};

}  // namespace Buildings
