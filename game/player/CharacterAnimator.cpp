/*
 * Turns gameplay calls into writes on the animation controller, which also holds the state read
 * back here: the attack flag and the mining id. The per-frame update takes the speed share from
 * CharacterMovement and passes it on, while CharacterState makes the attack, mining, hit and death
 * calls.
 */
#include "game/player/CharacterAnimator.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Time.h"

namespace Player {

const int CharacterAnimator::ClampMoveSpeedId = dreeve::Animator::StringToHash("ClampMoveSpeed");
const int CharacterAnimator::IsAttackingId = dreeve::Animator::StringToHash("IsAttacking");
const int CharacterAnimator::MiningId = dreeve::Animator::StringToHash("MiningId");
const int CharacterAnimator::DeadId = dreeve::Animator::StringToHash("Dead");
const int CharacterAnimator::HitId = dreeve::Animator::StringToHash("Hit");
const int CharacterAnimator::DieId = dreeve::Animator::StringToHash("Die");

bool CharacterAnimator::AttackInProgress() {
  dreeve::Animator* a = animator.Get();
  return a != nullptr && a->GetBool(IsAttackingId);
}

// A MiningId of 0 means no interaction, so PlayMining(3) makes this true, and
// CharacterState::CanStartAction false, until StopMining writes 0.
bool CharacterAnimator::InteractionInProgress() {
  dreeve::Animator* a = animator.Get();
  return a != nullptr && a->GetInteger(MiningId) != 0;
}

void CharacterAnimator::PlayMining(int animationId) {
  if (dreeve::Animator* a = animator.Get()) a->SetInteger(MiningId, animationId);
}

void CharacterAnimator::StopMining() {
  PlayMining(0);
}

void CharacterAnimator::SetAttack(bool active) {
  if (dreeve::Animator* a = animator.Get()) a->SetBool(IsAttackingId, active);
}

void CharacterAnimator::PlayDied(bool active) {
  dreeve::Animator* a = animator.Get();
  if (a == nullptr) return;
  a->SetTrigger(DieId);
  a->SetBool(DeadId, active);
}

void CharacterAnimator::PlayHit() {
  if (dreeve::Animator* a = animator.Get()) a->SetTrigger(HitId);
}

void CharacterAnimator::SetMoveSpeed(float clampMoveSpeed) {
  if (dreeve::Animator* a = animator.Get())
    a->SetFloat(ClampMoveSpeedId, clampMoveSpeed, animationDampTime, dreeve::Time::deltaTime());
}

void CharacterAnimator::UpdateMovement() {
  CharacterMovement* m = movement.Get();
  if (m == nullptr) return;
  SetMoveSpeed(m->ClampMovementSpeed());
  // The layer weight takes the undamped share at once, while ClampMoveSpeed eases towards it over
  // animationDampTime.
  if (dreeve::Animator* a = animator.Get()) a->SetLayerWeight(1, m->ClampMovementSpeed());
}

}  // namespace Player
