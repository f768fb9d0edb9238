/*
 * Searches a sphere around the component for the nearest living enemy, then stores the outcome
 * twice: as a handle for the aim test and as the rig's target for turning. The frame update
 * searches only while the owner can attack, so between searches both results stand. The aim test
 * therefore checks again that the stored enemy lives, since it may have died after it was chosen.
 */
#include "game/contracts/LookAtTargetSelector.h"

#include <cstddef>
#include <limits>
#include <span>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "game/contracts/ICharacterState.h"
#include "game/contracts/WeaponData.h"

namespace Combat {
namespace {

/// The state of `enemy` when it lives, else null.
Player::ICharacterState* LiveState(IEnemyCharacterBrain* enemy) {
  Player::ICharacterState* state = enemy != nullptr ? enemy->State() : nullptr;
  return state != nullptr && !state->IsDead() ? state : nullptr;
}

}  // namespace

void LookAtTargetSelector::Update() {
  Player::IWeaponedCharacterBrain* owner = Brain();
  if (owner == nullptr) return;
  Player::ICharacterState* ownerState = owner->State();
  if (ownerState == nullptr || ownerState->IsDead()) {
    if (LookAtTargetComponent* rig = lookAtTargetComponent.Get()) rig->Target = nullptr;
    return;
  }
  if (owner->CanStartAttack()) SelectNearestTarget();
}

void LookAtTargetSelector::SelectNearestTarget() {
  Player::IWeaponedCharacterBrain* owner = Brain();
  const WeaponData* weapon = owner != nullptr ? owner->EquippedWeapon() : nullptr;
  // A negative size counts as 0 here, since a direct cast to size_t would make it huge.
  const std::size_t size = maxCachedCollidersAmount > 0 ? static_cast<std::size_t>(maxCachedCollidersAmount) : 0;
  if (cachedColliders_.size() != size) cachedColliders_.resize(size);

  const dreeve::Vector3 origin = transform()->Position();
  // Without a weapon or a buffer the count is 0, and the code below still runs and clears the
  // earlier selection.
  const int found = weapon != nullptr && size > 0 ? dreeve::Physics::OverlapSphereNonAlloc(
                                                        origin, weapon->AttackRange, cachedColliders_, layerMask.value)
                                                  : 0;
  target_ = nullptr;
  float best = std::numeric_limits<float>::max();
  Player::ICharacterState* bestState = nullptr;
  for (int i = 0; i < found; ++i) {
    dreeve::Collider* collider = cachedColliders_[static_cast<std::size_t>(i)].Get();
    if (collider == nullptr) continue;
    auto* enemy = collider->gameObject()->GetComponent<IEnemyCharacterBrain>();
    Player::ICharacterState* state = LiveState(enemy);
    if (state == nullptr) continue;
    // Measured to the collider's transform, not its surface: with a range of 5, a sphere of radius
    // 1 around a transform 5.5 away is found and competes with distance 5.5.
    const float distance = dreeve::Math::Distance(collider->transform()->Position(), origin);
    if (distance < best) {
      best = distance;
      target_ = enemy;
      bestState = state;
    }
  }
  if (LookAtTargetComponent* rig = lookAtTargetComponent.Get())
    rig->Target = bestState != nullptr ? bestState->Transform() : nullptr;
}

bool LookAtTargetSelector::TargetInAngle() {
  Player::ICharacterState* enemyState = LiveState(target_.Get());
  if (enemyState == nullptr || enemyState->Transform() == nullptr) return false;
  dreeve::Transform* aim = AimTransform();
  const dreeve::Vector3 from = aim != nullptr ? aim->Position() : transform()->Position();
  const dreeve::Vector3 offset = enemyState->Transform()->Position() + dreeve::Math::Up() * HeightCorrection - from;
  const float distance = dreeve::Math::Magnitude(offset);
  if (distance <= 0.00001f) return false;
  const dreeve::Vector3 aimForward = aim != nullptr ? aim->Forward() : dreeve::Vector3(0, 0, 1);
  // The offset is divided to unit length, so the dot product is the cosine of the angle off the
  // aim: 20 degrees gives about 0.94 and passes, 25 gives about 0.91 and fails.
  return dreeve::Math::Dot(offset / distance, aimForward) >= AIM_CONE_DOT;
}

dreeve::Vector3 LookAtTargetSelector::LookAtTargetForward() {
  LookAtTargetComponent* rig = lookAtTargetComponent.Get();
  return rig != nullptr ? rig->transform()->Forward() : dreeve::Vector3(0, 0, 1);
}

dreeve::Vector3 LookAtTargetSelector::LookAtTargetRight() {
  LookAtTargetComponent* rig = lookAtTargetComponent.Get();
  return rig != nullptr ? rig->transform()->Right() : dreeve::Vector3(1, 0, 0);
}

// Goes through the virtual Aim, so a rig that overrides it changes the cone test but not the
// strafing axes, which read the rig's own transform.
dreeve::Transform* LookAtTargetSelector::AimTransform() {
  LookAtTargetComponent* rig = lookAtTargetComponent.Get();
  return rig != nullptr ? rig->Aim() : nullptr;
}

}  // namespace Combat
