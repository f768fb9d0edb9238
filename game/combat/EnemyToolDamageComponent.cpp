#include "game/combat/EnemyToolDamageComponent.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "game/contracts/ITargetForEnemy.h"

namespace Combat {

void EnemyToolDamageComponent::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<EnemyToolDamageComponent>("EnemyToolDamageComponent")
      .Field("targetBoneTransform", &EnemyToolDamageComponent::targetBoneTransform)
      .Field("targetCollider", &EnemyToolDamageComponent::targetCollider)
      .Field("owner", &EnemyToolDamageComponent::owner)
      .Method("SetComponentData", &EnemyToolDamageComponent::SetComponentData);
}

void EnemyToolDamageComponent::FixedUpdate() {
  const dreeve::Transform* bone = targetBoneTransform.Get();
  dreeve::Collider* weapon = targetCollider.Get();
  if (bone == nullptr || weapon == nullptr) return;
  const bool armed = bone->LocalScale().x >= DISABLE_SCALE_SIZE;
  if (weapon->enabled() != armed) weapon->SetEnabled(armed);
}

void EnemyToolDamageComponent::OnTriggerEnter(dreeve::Collider* other) {
  Player::CharacterState* state = owner.Get();
  if (state != nullptr && state->IsDead()) {
    if (dreeve::Collider* weapon = targetCollider.Get()) weapon->SetEnabled(false);
    return;
  }
  if (other == nullptr) return;
  if (auto* target = other->gameObject()->GetComponent<ITargetForEnemy>()) target->ApplyDamage(Damage);
}

}  // namespace Combat
