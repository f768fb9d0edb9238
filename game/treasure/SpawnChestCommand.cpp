/*
 * Brings a new chest into the level and, on request, makes it jump away from the player. `Execute`
 * starts `Spawn` without waiting; `Spawn` gets the chest from the spawner service, removes the dig
 * site's view and then awaits the jump. The chest is passed on as a handle because it can die with
 * its level during any of the waits.
 */
#include "game/treasure/SpawnChestCommand.h"

#include <cmath>
#include <cstdio>

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/di/InjectionRegistry.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/tween/TransformTweens.h"
#include "game/contracts/ICharacterBrain.h"

namespace Treasure {

void SpawnChestCommand::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterAsset<SpawnChestCommand>("SpawnChestCommand")
      .Field("jumpLenght", &SpawnChestCommand::jumpLenght)
      .Field("jumpHeight", &SpawnChestCommand::jumpHeight)
      .Field("jumpDuration", &SpawnChestCommand::jumpDuration)
      .Min(0);
}

void SpawnChestCommand::RegisterInjection(dreeve::InjectionRegistry& injection) {
  injection.Method(&SpawnChestCommand::Construct);
}

void SpawnChestCommand::Construct(IChestSpawnerService* spawner, GameFlow::ICharactersFactory* factory,
                                  Audio::IAudioService* audio) {
  chestSpawner = spawner;
  charactersFactory = factory;
  audioService = audio;
}

void SpawnChestCommand::Execute(SpawnChestPayload payload) {
  Spawn(std::move(payload)).Forget();
}

dreeve::Task<> SpawnChestCommand::Spawn(SpawnChestPayload payload) {
  co_await dreeve::BindTo(this);
  if (chestSpawner == nullptr) co_return;
  // The empty id asks the spawner for a generated one.
  Chest* made = co_await chestSpawner->SpawnChest("", payload.Prefab.key, payload.Position, payload.Rotation,
                                                  payload.DropCollectionBalanceAsset, payload.SamplePosition);
  if (made == nullptr) co_return;
  // The raw pointer is good only right after the await, so it becomes a handle before
  // `DestroyView` or the jump can run.
  dreeve::Ref<Chest> chest(made);
  // Reached only once a chest exists; if the spawn yields none, the site's view stays.
  if (TreasurePlaceView* siteView = payload.TreasurePlaceView.Get()) siteView->DestroyView();
  if (payload.IsPlayJumpAnimation && chest) co_await PlayJumpAnimationWithSoundAndVfx(chest);
}

dreeve::Task<> SpawnChestCommand::PlayJumpAnimationWithSoundAndVfx(dreeve::Ref<Chest> chest) {
  co_await dreeve::BindTo(this);
  Chest* c = chest.Get();
  if (c == nullptr) co_return;
  // Stops the player from opening the chest in flight; the tween's completion callback turns
  // interaction on again.
  c->SetInteractionEnabled(false);
  dreeve::Transform* t = c->transform();
  const dreeve::Vector3 from = t->Position();
  dreeve::Vector3 direction(0.f);
  Player::ICharacterBrain* player = charactersFactory != nullptr ? charactersFactory->Player() : nullptr;
  if (dreeve::GameObject* body = player != nullptr ? player->SceneObject() : nullptr) {
    const dreeve::Vector3 away = from - body->transform()->Position();
    const float length = glm::length(away);
    // Avoids dividing by zero when chest and player coincide. The direction then stays zero, as it
    // does without a player, and the chest hops on the spot.
    if (length > 0.00001f) direction = away / length;
  }
  // With the player at (0, 0, 0), the chest at (3, 0, 4) and a length of 2, the direction is (0.6,
  // 0, 0.8) and the target (4.2, 0, 5.6), before snapping to the mesh.
  dreeve::Vector3 target = from + direction * jumpLenght;
  dreeve::NavMeshHit hit;
  if (dreeve::NavMesh::SamplePosition(target, hit, dreeve::NavMesh::kUnlimited, dreeve::NavMesh::AllAreas))
    target = hit.position;
  dreeve::Tween jump = dreeve::DOJump(t, target, jumpHeight, 1, jumpDuration, false).OnComplete([chest] {
    if (Chest* landed = chest.Get()) landed->SetInteractionEnabled(true);
  });
  co_await jump.ToTask();
  // The chest may be gone after the jump, so the handle is resolved again and `c` and `t` are not
  // used past the await.
  if (Chest* landed = chest.Get()) {
    landed->PlayGroundedVfx();
    const dreeve::Vector3 at = landed->transform()->Position();
    char where[64];
    std::snprintf(where, sizeof where, "(%.2f, %.2f, %.2f)", static_cast<double>(at.x), static_cast<double>(at.y),
                  static_cast<double>(at.z));
    dreeve::Log::Info("[Chest] \"" + landed->Id() + "\" landed at " + where, landed);
  }
}

}  // namespace Treasure
