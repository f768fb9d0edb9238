#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/contracts/ITargetForEnemy.h"
#include "game/player/CommonHealthBehaviourComponent.h"

namespace Combat {

/// Makes an object with hit points a target enemies may attack (an allied turret): selectable
/// while its hit points are above 0; hits go to its health model, which it refills on its first
/// frame.
class TargetForEnemyComponent final : public dreeve::Component, public ITargetForEnemy {
 public:
  /// The hit points; the object's own component when empty.
  dreeve::Ref<Player::CommonHealthBehaviourComponent> healthBehaviourComponent;

  dreeve::Vector3 Position() override;
  bool CanSelected() override;
  void ApplyDamage(int damage) override;
  std::shared_ptr<Player::IHealthBehaviour> HealthBehaviour() const override;

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace Combat
