#pragma once

#include <memory>
#include <vector>

#include "engine/content/AssetReference.h"
#include "engine/content/AuthoredEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/di/IInjectable.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/tasks/Task.h"
#include "game/audio/IAudioService.h"
#include "game/combat/CarAnimator.h"
#include "game/combat/CombatRecord.h"
#include "game/combat/TurretTargetSelector.h"
#include "game/contracts/IWeaponedCharacterBrain.h"
#include "game/contracts/WeaponData.h"
#include "game/foundation/injection/IAssetProvider.h"
#include "game/player/CommonHealthBehaviourComponent.h"
#include "game/player/EmptyCharacterState.h"

namespace dreeve {
class TypeRegistry;
}

namespace Combat {

/// An allied shooter without movement of its own (a turret): it fires its weapon's projectiles
/// at the target of its selector in volleys of `attackingTime` seconds, with a pause of
/// `rechargeTime` after each, one shot per weapon cooldown while the target lies in the aim cone.
/// Every timer holds while there is no target. A dead shooter (its health component at 0) does
/// nothing. Shots are routines bound to the shooter.
class RangedCharacterBrain final : public dreeve::Component,
                                   public Player::IWeaponedCharacterBrain,
                                   public dreeve::IInjectable {
 public:
  /// Hit points of the shooter; may be empty (it then never dies).
  dreeve::Ref<Player::CommonHealthBehaviourComponent> commonHealthBehaviourComponent;
  dreeve::Ref<WeaponData> currentWeapon;
  dreeve::Ref<TurretTargetSelector> TargetSelector;
  dreeve::AssetReference shotSound;
  /// Muzzles, used in turn; none: shots leave from the shooter's own position.
  std::vector<dreeve::Ref<dreeve::Transform>> ProjectileThrowers;
  dreeve::Ref<CarAnimator> animator;
  dreeve::Ref<dreeve::ParticleSystem> shotVfx;
  float rechargeTime = 0;
  float attackingTime = 0;
  dreeve::AuthoredEvent<> OnRechargeStarted;
  dreeve::AuthoredEvent<> OnRechargeEneded;
  /// Injected (field): where volleys are counted.
  dreeve::Ref<CombatRecord> combatRecord;

  /// The injection method: keeps the services.
  void Construct(dreeve::Ref<Foundation::IAssetProvider> assetProvider, dreeve::Ref<Audio::IAudioService> audioService);

  /// A bodiless state with the health component's model and the shooter's transform, made on
  /// first use.
  Player::ICharacterState* State() override;
  dreeve::GameObject* SceneObject() override { return gameObject(); }
  void SetBrainEnabled(bool active) override { brainEnabled = active; }
  /// A weapon is set and its cooldown has run out.
  bool CanStartAttack() override;
  /// Fires one projectile at the target (fire and forget).
  void StartAttack() override;
  WeaponData* EquippedWeapon() override { return currentWeapon.Get(); }
  void ChangeCurrentWeapon(WeaponData* weaponData, bool forced) override;
  void ChangeCurrentWeapon(WeaponData* weaponData) override { ChangeCurrentWeapon(weaponData, false); }

  /// A pause runs; a volley runs.
  bool Recharged() const { return currentRechargeTime > 0; }
  bool Attacking() const { return currentAttackTime > 0; }
  float CurrentRechargeTime() const { return currentRechargeTime; }
  float CurrentAttackTime() const { return currentAttackTime; }
  float AttackCooldown() const { return attackCooldown; }
  int CurrentThrowerIndex() const { return currentThrowerIndex; }

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);

 protected:
  void Update() override;

 private:
  dreeve::Task<void> Attack();

  float currentRechargeTime = 0;
  float currentAttackTime = 0;
  float attackCooldown = 0;
  int currentThrowerIndex = 0;
  dreeve::Ref<Foundation::IAssetProvider> assetProvider;
  bool brainEnabled = true;
  std::unique_ptr<Player::EmptyCharacterState> state;
  dreeve::Ref<Audio::IAudioService> audioService;
};

}  // namespace Combat
