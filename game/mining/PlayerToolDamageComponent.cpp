/*
 * Switches a trigger collider from the physics step and turns entries into that trigger into
 * damage calls. `SetToolActive` only stores a flag and a start time; `FixedUpdate` reads them
 * together with a bone's scale and moves the collider. The tool arrives separately through
 * `SetComponentData` and is read at the moment of contact, so it has to be set before the collider
 * can touch anything.
 */
#include "game/mining/PlayerToolDamageComponent.h"

#include <utility>

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/mining/IDamagable.h"
#include "game/mining/IReqiuredToolInteractableObject.h"
#include "game/mining/ToolObjectExtensions.h"

namespace Mining {

void PlayerToolDamageComponent::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<PlayerToolDamageComponent>("PlayerToolDamageComponent")
      .Field("targetBoneTransform", &PlayerToolDamageComponent::targetBoneTransform)
      .Field("targetCollider", &PlayerToolDamageComponent::targetCollider)
      .Field("owner", &PlayerToolDamageComponent::owner)
      .Field("deactivationInterval", &PlayerToolDamageComponent::deactivationInterval)
      .Min(0);
}

void PlayerToolDamageComponent::SetToolActive(bool active) {
  toolActivated = active;
  if (active) activationTime = dreeve::Time::time();
}

void PlayerToolDamageComponent::SetComponentData(PlayerChangeAttackData data) {
  miningTool = std::move(data.ToolObject);
}

int PlayerToolDamageComponent::Damage() const {
  return miningTool ? miningTool->Power : 0;
}

void PlayerToolDamageComponent::SetColliderEnabled(bool enabled) {
  dreeve::Collider* collider = targetCollider.Get();
  if (collider != nullptr && collider->enabled() != enabled) collider->SetEnabled(enabled);
}

void PlayerToolDamageComponent::FixedUpdate() {
  if (!toolActivated) {
    SetColliderEnabled(false);
    return;
  }
  const dreeve::Transform* bone = targetBoneTransform.Get();
  // A missing bone counts as scale 0, which lies below the threshold, so the collider stays off.
  const float scale = bone != nullptr ? bone->LocalScale().x : 0.f;
  dreeve::Collider* collider = targetCollider.Get();
  if (scale < DISABLE_SCALE_SIZE) {
    SetColliderEnabled(false);
  } else if (collider != nullptr && !collider->enabled()) {
    // Switched on in this step; the window's end is looked at from the next step on.
    collider->SetEnabled(true);
    return;
  }
  // Only the flag falls here; the branch at the top switches the collider off in the next step.
  // Even an interval of 0 gives a hit window: one step switches the collider on, the second clears
  // the flag, the third switches it off.
  if (deactivationInterval <= dreeve::Time::time() - activationTime) toolActivated = false;
}

void PlayerToolDamageComponent::OnTriggerEnter(dreeve::Collider* other) {
  Player::ICharacterState* ownerState = owner.Get();
  if (ownerState != nullptr && ownerState->IsDead()) {
    SetColliderEnabled(false);
    return;
  }
  if (other == nullptr) return;
  auto* damagable = other->gameObject()->GetComponent<IDamagable>();
  if (damagable == nullptr) return;
  // Something damagable that has no tool requirement gives null here and is not hit.
  auto* target = dynamic_cast<IReqiuredToolInteractableObject*>(damagable);
  const TolvarGame::Balance::Halvern::ToolObject* tool = miningTool.get();
  if (target == nullptr || tool == nullptr || !target->CanInteract()) return;
  // Either test is enough to let the hit through: suitability for this target or an equal tool
  // type.
  if (!ToolObjectExtensions::IsSuitableFor(*tool, *target) && tool->Type != target->RequiredToolType()) return;
  // Power 3 against a required 5 gives 0 and power 5 gives 5; the 0 is still passed on, so the
  // target can react to the weak hit.
  const int damage = tool->Power >= target->RequiredToolPower() ? tool->Power : 0;
  ownerState = owner.Get();  // the target's own checks ran in between
  dreeve::Transform* from = ownerState != nullptr ? ownerState->Transform() : nullptr;
  damagable->ApplyDamage(damage, from != nullptr ? from->Position() : transform()->Position());
}

}  // namespace Mining
