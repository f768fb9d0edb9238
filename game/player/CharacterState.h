#pragma once

#include <memory>
#include <vector>

#include "engine/content/AuthoredEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/tasks/Task.h"
#include "game/contracts/ICharacterState.h"
#include "game/contracts/ICharacterUI.h"
#include "game/player/CharacterAnimator.h"
#include "game/player/CharacterMovement.h"

namespace Player {

/// Joins a walking character's hit points, death, stun and actions. Dead from the health model's
/// over event until a refill; the refill plays the restore, which switches the collider, the
/// agent and the UI back on after `restoreDelay` (at least 0.3 s) if the character is still alive
/// by then. Without a health model the character counts as dead.
class CharacterState : public dreeve::Component, public ICharacterState {
 public:
  static constexpr float MINIMUM_RESTORE_DELAY = 0.3f;

  dreeve::Ref<CharacterAnimator> animator;
  dreeve::Ref<CharacterMovement> movement;
  /// May be empty.
  dreeve::Ref<GameUI::ICharacterUI> characterUI;
  /// Seconds between a refill and the character becoming active again; raised to 0.3 on use.
  float restoreDelay = 0;
  /// The collider by which others find and hit the character.
  dreeve::Ref<dreeve::Collider> targetCollider;
  /// Raised after every hit.
  dreeve::AuthoredEvent<> OnDamaged;
  /// Raised at death.
  dreeve::AuthoredEvent<> OnDied;
  /// Remaining stun, seconds.
  float stunDuration = 0;

  std::shared_ptr<IHealthBehaviour> HealthBehaviour() const override { return healthBehaviour_; }
  bool CanStartAction() override;
  ICharacterMovement* Movement() override { return movement.Get(); }
  ICharacterAnimator* Animator() override { return animator.Get(); }
  dreeve::Transform* Transform() override { return transform(); }
  bool IsDead() override;
  bool IsStunned() override { return stunDuration > 0; }
  /// Attaches `healthBehaviour`, refills it (no restore is played for that refill) and listens
  /// to its death and refill. A different model attached before is no longer the state's model but
  /// keeps its listeners (its death or refill still reaches this state); attaching the same model
  /// again listens to it once. Every listener ends when the state is destroyed.
  void Initialize(std::shared_ptr<IHealthBehaviour> healthBehaviour) override;
  void StartMining(int animationId) override;
  /// Plays "Hit", damages the model and raises `OnDamaged` (also when already dead).
  void ApplyDamage(int damageValue) override;
  void RestoreHp() override;
  /// A positive duration replaces the remaining stun and pauses the agent; others are ignored.
  void SetStun(float duration) override;
  void SetAttack(bool active) override;

 protected:
  void Update() override;

 private:
  void Die();
  dreeve::Task<void> Restore();
  void SetBodyEnabled(bool enabled);

  /// The listeners on one attached model; `model` only identifies it (never dereferenced).
  struct ModelListeners {
    const IHealthBehaviour* model = nullptr;
    dreeve::Subscription over;
    dreeve::Subscription reseted;
  };

  std::shared_ptr<IHealthBehaviour> healthBehaviour_;
  std::vector<ModelListeners> healthListeners_;
};

}  // namespace Player
