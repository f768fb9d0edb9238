#pragma once

#include <span>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "engine/tween/Ease.h"
#include "game/audio/IAudioService.h"
#include "game/foundation/commands/CommandWithPayloadAsset.h"
#include "game/mining/IBackpackService.h"
#include "game/mining/IMaterialsFactory.h"
#include "game/mining/MaterialInteractionObject.h"
#include "game/mining/MiningStatistics.h"

namespace dreeve {
class TypeRegistry;
class InjectionRegistry;
}  // namespace dreeve

namespace Mining {

/// What a pickup takes.
struct PickupMaterialsPayload {
  /// The player's object, which the pieces fly to; null picks them up without a flight.
  dreeve::GameObject* Player = nullptr;
  /// The pieces to pick up, in order; read during the call only.
  std::span<const dreeve::Ref<MaterialInteractionObject>> Materials;
  /// True releases the picked pieces at once, without a flight.
  bool IgnorePlayAnimation = false;
};

/// Adds every given piece that fits into the backpack, flies it to the player and gives it back
/// to its pool; plays "CollectMaterialsContainer" once, `moveToPlayerDuration` seconds later, when
/// it took at least one. A piece is picked up at most once: one claimed by an earlier pickup, one
/// whose borrow ended, one without a material or with 0 or fewer units (warned) is skipped. A
/// command asset; its services are global. Its routines are bound to it.
class PickupMaterialsCommand : public TolvarGames::Command::Assets::CommandWithPayloadAsset<PickupMaterialsPayload> {
 public:
  /// Seconds of the flight and of the delay of the collect sound.
  float moveToPlayerDuration = 0.5f;
  dreeve::Ease moveToPlayerEase = dreeve::Ease::InCubic;
  /// Counts the units picked when set (injected).
  MiningStatistics* statistics = nullptr;

  void Construct(IBackpackService* backpackService, IMaterialsFactory* materialsFactory,
                 Audio::IAudioService* audioService);
  void Execute(PickupMaterialsPayload payload) override;

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);
  static void RegisterInjection(dreeve::InjectionRegistry& injection);

 private:
  dreeve::Task<> FlyToPlayer(dreeve::Ref<MaterialInteractionObject> piece, dreeve::Ref<dreeve::Transform> player);
  dreeve::Task<> PlayCollectSound();
  void ReleaseNow(MaterialInteractionObject& piece);

  IBackpackService* backpackService = nullptr;
  IMaterialsFactory* materialsFactory = nullptr;
  Audio::IAudioService* audioService = nullptr;
};

}  // namespace Mining
