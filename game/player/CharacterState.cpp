#include "game/player/CharacterState.h"

#include <vector>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Time.h"
#include "engine/tasks/Scheduler.h"

namespace Player {

bool CharacterState::CanStartAction() {
  CharacterAnimator* a = animator.Get();
  return a == nullptr || !a->InteractionInProgress();
}

bool CharacterState::IsDead() {
  return healthBehaviour_ == nullptr || healthBehaviour_->CurrentPercent() <= 0;
}

void CharacterState::Initialize(std::shared_ptr<IHealthBehaviour> healthBehaviour) {
  healthBehaviour_ = std::move(healthBehaviour);
  if (healthBehaviour_ == nullptr) return;
  // A model attached before keeps its listeners (the player's brain attaches a new model at each
  // of its injections, and the first stays full in its per-frame list). Attaching the same model
  // again replaces its listeners instead: two would play each death twice, and the refill below
  // would start a restore.
  std::erase_if(healthListeners_, [&](const ModelListeners& l) {
    return l.model == healthBehaviour_.get() || !l.over.Active();  // the same model, or one that is gone
  });
  healthBehaviour_->ReinitHp();  // before listening: this refill is no restore
  ModelListeners& listeners = healthListeners_.emplace_back();
  listeners.model = healthBehaviour_.get();
  listeners.over = healthBehaviour_->OnHealthOver().Subscribe([this] { Die(); });
  listeners.reseted = healthBehaviour_->OnHealthReseted().Subscribe([this] { Restore().Forget(); });
  if (GameUI::ICharacterUI* ui = characterUI.Get()) ui->Init(this);
}

void CharacterState::StartMining(int animationId) {
  if (CharacterAnimator* a = animator.Get()) a->PlayMining(animationId);
}

void CharacterState::SetAttack(bool active) {
  if (CharacterAnimator* a = animator.Get()) a->SetAttack(active);
}

void CharacterState::ApplyDamage(int damageValue) {
  if (CharacterAnimator* a = animator.Get()) a->PlayHit();
  if (healthBehaviour_ != nullptr) healthBehaviour_->Damage(damageValue);
  OnDamaged.Invoke();
}

void CharacterState::RestoreHp() {
  if (healthBehaviour_ != nullptr) healthBehaviour_->ReinitHp();
}

void CharacterState::SetStun(float duration) {
  if (duration <= 0) return;
  stunDuration = duration;
  if (CharacterMovement* m = movement.Get()) m->PauseMovement();
}

void CharacterState::Update() {
  if (stunDuration <= 0) return;
  stunDuration -= dreeve::Time::deltaTime();
  if (stunDuration <= 0) {
    if (CharacterMovement* m = movement.Get()) m->ResumePath();
  }
}

void CharacterState::SetBodyEnabled(bool enabled) {
  if (dreeve::Collider* c = targetCollider.Get()) c->SetEnabled(enabled);
  if (CharacterMovement* m = movement.Get()) m->SetMovementEnable(enabled);
}

void CharacterState::Die() {
  if (dreeve::Collider* c = targetCollider.Get()) c->SetEnabled(false);
  if (CharacterAnimator* a = animator.Get()) a->PlayDied(true);
  if (GameUI::ICharacterUI* ui = characterUI.Get()) ui->SetEnableCharacterUI(false);
  if (CharacterMovement* m = movement.Get()) m->SetMovementEnable(false);
  OnDied.Invoke();
}

dreeve::Task<void> CharacterState::Restore() {
  co_await dreeve::BindTo(this);
  if (CharacterAnimator* a = animator.Get()) a->PlayDied(false);
  if (restoreDelay < MINIMUM_RESTORE_DELAY) restoreDelay = MINIMUM_RESTORE_DELAY;
  co_await dreeve::Delay(restoreDelay);
  // A death during the delay keeps the body off: a dead character must not be hit or walk.
  if (IsDead()) co_return;
  if (GameUI::ICharacterUI* ui = characterUI.Get()) ui->SetEnableCharacterUI(true);
  SetBodyEnabled(true);
}

}  // namespace Player
