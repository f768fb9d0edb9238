/*
 * Switches the weapon's collider on and off with the scale of the animated bone, and turns each
 * contact into damage to the target. The physics step decides whether contacts can happen; the
 * trigger callback decides whether one hurts and whether the record counts it.
 */
#include "game/combat/EnemyToolDamageComponent.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "game/contracts/IPlayerCharacterBrain.h"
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
  // Set only on a change, so the collider is not touched in every step.
  if (weapon->enabled() != armed) weapon->SetEnabled(armed);
}

void EnemyToolDamageComponent::OnTriggerEnter(dreeve::Collider* other) {
  Player::CharacterState* state = owner.Get();
  // A weapon without an owner state is treated as belonging to a living enemy.
  if (state != nullptr && state->IsDead()) {
    if (dreeve::Collider* weapon = targetCollider.Get()) weapon->SetEnabled(false);
    return;
  }
  if (other == nullptr) return;
  auto* target = other->gameObject()->GetComponent<ITargetForEnemy>();
  if (target == nullptr) return;
  // A hit counts as taken only when the player lost hit points by it (not one landing at 0).
  const auto model = target->HealthBehaviour();
  // Read before the damage, as the comparison below needs both values: 30 falling to 20 counts, 0
  // staying 0 does not.
  const int before = model != nullptr ? model->CurrentHp() : 0;
  target->ApplyDamage(Damage);
  CombatRecord* record = combatRecord.Get();
  // The cast separates the player from other targets, which take the damage but are not counted.
  if (record != nullptr && model != nullptr && model->CurrentHp() < before &&
      dynamic_cast<Player::IPlayerCharacterBrain*>(target) != nullptr)
    record->PlayerHit();
}

}  // namespace Combat
