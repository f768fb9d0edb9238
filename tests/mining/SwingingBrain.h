#pragma once

// Stand-ins for the player's brain as the interact command drives it, shared by the tests of what
// the player swings at (resources, dig sites).

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/contracts/ICharacterState.h"
#include "game/contracts/IPlayerCharacterBrain.h"
#include "game/game_data/ToolObject.h"

namespace Mining::test {

/// A character state that only answers whether an action may start (`canStart`, true at first).
class ActionState final : public Player::ICharacterState {
 public:
  bool canStart = true;
  bool CanStartAction() override { return canStart; }
  Player::ICharacterMovement* Movement() override { return nullptr; }
  Player::ICharacterAnimator* Animator() override { return nullptr; }
  dreeve::Transform* Transform() override { return nullptr; }
  bool IsDead() override { return false; }
  bool IsStunned() override { return false; }
  void Initialize(std::shared_ptr<Player::IHealthBehaviour>) override {}
  void StartMining(int) override {}
  void ApplyDamage(int) override {}
  void RestoreHp() override {}
  void SetStun(float) override {}
  void SetAttack(bool) override {}
  std::shared_ptr<Player::IHealthBehaviour> HealthBehaviour() const override { return nullptr; }
};

/// The player's brain as the interact command drives it: it records the tools it is told to swing.
class SwingingBrain : public dreeve::Component, public Player::IPlayerCharacterBrain {
 public:
  ActionState state;
  std::vector<std::string> swings;
  Player::ICharacterState* State() override { return &state; }
  dreeve::GameObject* SceneObject() override { return gameObject(); }
  void SetBrainEnabled(bool) override {}
  bool CanStartAttack() override { return false; }
  void StartAttack() override {}
  Combat::WeaponData* EquippedWeapon() override { return nullptr; }
  void ChangeCurrentWeapon(Combat::WeaponData*, bool) override {}
  void ChangeCurrentWeapon(Combat::WeaponData*) override {}
  void StartMine(const TolvarGame::Balance::Halvern::ToolObjectAsset& tool) override { swings.push_back(tool.Id()); }
};

}  // namespace Mining::test
