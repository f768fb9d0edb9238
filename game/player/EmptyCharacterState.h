#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/contracts/ICharacterState.h"

namespace Player {

/// The state of a character without a body of its own: it holds a health model and a transform
/// and does nothing else. Alive while no model is attached. A plain object its owner keeps.
class EmptyCharacterState : public ICharacterState {
 public:
  std::shared_ptr<IHealthBehaviour> HealthBehaviour() const override { return healthBehaviour_; }
  void SetHealthBehaviour(std::shared_ptr<IHealthBehaviour> healthBehaviour) {
    healthBehaviour_ = std::move(healthBehaviour);
  }
  bool CanStartAction() override { return false; }
  ICharacterMovement* Movement() override { return nullptr; }
  ICharacterAnimator* Animator() override { return nullptr; }
  /// The stored transform; null once its object is gone.
  dreeve::Transform* Transform() override { return transform_.Get(); }
  void SetTransform(dreeve::Transform* transform) { transform_ = transform; }
  /// True only when a model is attached and its hit points are 0 or less.
  bool IsDead() override { return healthBehaviour_ != nullptr && healthBehaviour_->CurrentHp() <= 0; }
  bool IsStunned() override { return false; }
  /// Stores the model only: no refill, no listening.
  void Initialize(std::shared_ptr<IHealthBehaviour> healthBehaviour) override {
    healthBehaviour_ = std::move(healthBehaviour);
  }
  void StartMining(int) override {}
  void ApplyDamage(int) override {}
  void RestoreHp() override {}
  void SetStun(float) override {}
  void SetAttack(bool) override {}

 private:
  std::shared_ptr<IHealthBehaviour> healthBehaviour_;
  dreeve::Ref<dreeve::Transform> transform_;
};

}  // namespace Player
