/*
 * Makes one material piece and lets it jump from the spawn position to its landing point. Execute
 * turns down amounts without units, then starts Spawn as a routine nobody waits for. Spawn waits
 * for the factory and later for the jump, and the piece may change hands during the jump, so it is
 * checked again before it is made interactive.
 */
#include "game/mining/SpawnMaterialCommand.h"

#include <string>

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/di/InjectionRegistry.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "game/mining/MaterialInteractionObject.h"

namespace Mining {

void SpawnMaterialCommand::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterAsset<SpawnMaterialCommand>("SpawnMaterialCommand")
      .Field("jumpDuration", &SpawnMaterialCommand::jumpDuration)
      .Min(0)
      .Field("jumpPower", &SpawnMaterialCommand::jumpPower);
}

void SpawnMaterialCommand::RegisterInjection(dreeve::InjectionRegistry& injection) {
  injection.Method(&SpawnMaterialCommand::Construct);
}

void SpawnMaterialCommand::Construct(IMaterialsFactory* factory) {
  materialsFactory = factory;
}

void SpawnMaterialCommand::Execute(SpawnMaterialPayload payload) {
  if (payload.MaterialAmount <= 0) {
    const auto* material = payload.MaterialToSpawn.Get();
    dreeve::Log::Warning("[SpawnMaterial] A piece of '" + (material != nullptr ? material->Id() : std::string("?")) +
                         "' with " + std::to_string(payload.MaterialAmount) + " units was not made");
    return;
  }
  Spawn(std::move(payload)).Forget();
}

dreeve::Task<> SpawnMaterialCommand::Spawn(SpawnMaterialPayload payload) {
  co_await dreeve::BindTo(this);
  if (materialsFactory == nullptr) co_return;
  MaterialInteractionObject* made =
      co_await materialsFactory->CreateMaterialAsync(payload.MaterialToSpawn, payload.MaterialAmount);
  dreeve::Ref<MaterialInteractionObject> piece(made);
  // Remembered before the jump: a live handle alone doesn't show whether the piece was released
  // and lent out again meanwhile.
  const unsigned borrow = made->Generation();
  dreeve::Transform* t = made->transform();
  t->SetPosition(payload.SpawnPosition);

  // DropVector lies on the ground plane, so its y goes to world z and the spawn height is kept:
  // (10, 1, 5) with (2, 3) aims at (12, 1, 8).
  dreeve::Vector3 target(payload.SpawnPosition.x + payload.DropVector.x, payload.SpawnPosition.y,
                         payload.SpawnPosition.z + payload.DropVector.y);
  dreeve::NavMeshHit hit;
  if (dreeve::NavMesh::SamplePosition(target, hit, dreeve::NavMesh::kUnlimited, dreeve::NavMesh::AllAreas))
    target = hit.position;

  dreeve::Tween jump =
      dreeve::DOJump(t, target + dreeve::Vector3(0.f, HEIGHT_CORRECTION, 0.f), jumpPower, JUMP_NUM, jumpDuration)
          .SetEase(dreeve::Ease::Linear);
  made->SetMotion(jump);
  co_await jump.ToTask();

  MaterialInteractionObject* landed = piece.Get();
  // The handle is tested first, because the other tests read the object and it may be gone by now.
  if (landed == nullptr || landed->Generation() != borrow || landed->IsReleased() || landed->IsClaimed()) co_return;
  landed->SetInteractive(true);
}

}  // namespace Mining
