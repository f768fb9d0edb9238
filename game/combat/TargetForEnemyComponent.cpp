/*
 * Lets enemies aim at and hurt an object through its health model. Awake finds the health
 * component, Start refills it, and later calls fetch the model anew each time. Without a component
 * the object cannot be selected and damage is dropped.
 */
#include "game/combat/TargetForEnemyComponent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Combat {

void TargetForEnemyComponent::Awake() {
  if (!healthBehaviourComponent) healthBehaviourComponent = GetComponent<Player::CommonHealthBehaviourComponent>();
}

void TargetForEnemyComponent::Start() {
  if (auto model = HealthBehaviour()) model->ReinitHp();
}

dreeve::Vector3 TargetForEnemyComponent::Position() {
  return transform()->Position();
}

bool TargetForEnemyComponent::CanSelected() {
  auto model = HealthBehaviour();
  return model != nullptr && model->CurrentHp() > 0;
}

void TargetForEnemyComponent::ApplyDamage(int damage) {
  if (auto model = HealthBehaviour()) model->Damage(damage);
}

// Null without a component; the callers above check for it.
std::shared_ptr<Player::IHealthBehaviour> TargetForEnemyComponent::HealthBehaviour() const {
  const Player::CommonHealthBehaviourComponent* health = healthBehaviourComponent.Get();
  return health != nullptr ? health->HealthBehaviour() : nullptr;
}

}  // namespace Combat
