/*
 * Moves one unit from a container to the backpack in two halves. `Execute` makes its checks and
 * takes the unit out at once, then starts two independent routines: `Fly` shows the piece and
 * `Deliver` adds the unit after the delay. Both use `jumpDuration`, but neither waits for the
 * other, so the delivery does not depend on the visible piece.
 */
#include "game/buildings/TakeMaterialToPlayerCommand.h"

#include <utility>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/di/InjectionRegistry.h"
#include "engine/tasks/Scheduler.h"
#include "game/audio/Sounds.h"
#include "game/foundation/components/TweenExtension.h"
#include "game/game_data/MaterialStack.h"

namespace Buildings {

using TolvarGame::Balance::Halvern::MaterialObjectAsset;

void TakeMaterialToPlayerCommand::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterAsset<TakeMaterialToPlayerCommand>("TakeMaterialToPlayerCommand")
      .Field("jumpHeight", &TakeMaterialToPlayerCommand::jumpHeight)
      .Field("jumpDuration", &TakeMaterialToPlayerCommand::jumpDuration)
      .Min(0);
}

void TakeMaterialToPlayerCommand::RegisterInjection(dreeve::InjectionRegistry& injection) {
  injection.Method(&TakeMaterialToPlayerCommand::Construct);
}

void TakeMaterialToPlayerCommand::Construct(Foundation::IInstancePoolService* pool, GameData::IAssetBalance* balance,
                                            Mining::IBackpackService* backpack, Audio::IAudioService* audio) {
  gameObjectPoolService = pool;
  assetBalance = balance;
  backpackService = backpack;
  audioService = audio;
}

void TakeMaterialToPlayerCommand::Execute(TakeMaterialToPlayerData data) {
  IMaterialContainer* container = data.Container;
  if (container == nullptr || backpackService == nullptr || assetBalance == nullptr) return;
  const GameData::MaterialStack unit(container->MaterialId(), PLACE_MATERIAL_AMOUNT);
  // Both ends are checked before anything changes: an empty container or a backpack without room
  // for one unit ends the call with no sound and nothing taken.
  if (container->MaterialAmount() <= 0 || !backpackService->IsSpaceAvailable(unit)) return;
  dreeve::Ref<MaterialObjectAsset> material;
  try {
    material = assetBalance->GetObjectAsset<MaterialObjectAsset>(unit.MaterialId);
  } catch (const GameData::BalanceCastError&) {
  }
  if (material.Get() == nullptr) {
    // `insert` reports true only for an id not yet in the set, which limits the error to one per
    // material.
    if (unknownMaterials.insert(unit.MaterialId).second)
      dreeve::Log::Error("[TakeMaterial] A container of '" + unit.MaterialId +
                             "' is left alone: the balance has no material asset under that id",
                         this);
    return;
  }
  if (audioService != nullptr) audioService->PlaySoundOneShot(std::string(Audio::Sounds::MATERIAL_OUT));
  // Taken before either routine starts, so a second call during the flight sees the reduced
  // amount. With 1 unit left, that call finds 0 and returns.
  container->Remove(PLACE_MATERIAL_AMOUNT);
  Fly(std::move(material), std::move(data.From), std::move(data.To)).Forget();
  Deliver(unit.MaterialId).Forget();
}

// Takes the id by value because the routine outlives the call that started it. The backpack needs
// no null check here, as `Execute` has already made it.
dreeve::Task<> TakeMaterialToPlayerCommand::Deliver(std::string materialId) {
  co_await dreeve::BindTo(this);
  co_await dreeve::Delay(jumpDuration);
  if (audioService != nullptr) audioService->PlaySoundOneShot(std::string(Audio::Sounds::MATERIAL_IN));
  backpackService->AddMaterials(GameData::MaterialStack(std::move(materialId), PLACE_MATERIAL_AMOUNT));
}

dreeve::Task<> TakeMaterialToPlayerCommand::Fly(dreeve::Ref<MaterialObjectAsset> material,
                                                dreeve::Ref<dreeve::GameObject> from,
                                                dreeve::Ref<dreeve::GameObject> to) {
  co_await dreeve::BindTo(this);
  const MaterialObjectAsset* asset = material.Get();
  if (asset == nullptr || gameObjectPoolService == nullptr) co_return;
  dreeve::GameObject* made = co_await gameObjectPoolService->GetAsync(asset->NonInteractablePrefabKey());
  // The handle is kept across the wait below, during which the piece may be destroyed; `made` must
  // not be used after that wait.
  const dreeve::Ref<dreeve::GameObject> piece(made);
  if (made == nullptr) co_return;
  dreeve::Transform* t = made->transform();
  // If the start object is gone by now, the piece sets off from wherever the pool handed it out.
  if (const dreeve::GameObject* start = from.Get()) t->SetPosition(start->transform()->Position());
  const dreeve::GameObject* target = to.Get();
  // With nobody left to chase, the piece goes straight back to the pool; otherwise it would stay
  // out unused.
  if (target == nullptr) {
    gameObjectPoolService->Release(made);
    co_return;
  }
  dreeve::Tween chase =
      Foundation::TweenExtension::DOChaseWithJump(t, target->transform(), jumpHeight, jumpDuration).SetLink(made);
  co_await chase.ToTask();
  if (dreeve::GameObject* landed = piece.Get()) gameObjectPoolService->Release(landed);
}

}  // namespace Buildings
