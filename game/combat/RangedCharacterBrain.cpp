/*
 * Runs a shooter on three timers: the weapon cooldown, the volley and the pause. Update counts
 * them down and starts a shot when the weapon is ready and the target lies in the aim cone. Each
 * shot is a coroutine that sets the cooldown, picks a muzzle and a target position, waits for the
 * projectile and then launches it with its effects. The cooldown it sets is what holds back the
 * next shot.
 */
#include "game/combat/RangedCharacterBrain.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/contracts/ICharacterState.h"
#include "game/contracts/IProjectile.h"
#include "game/contracts/ProjectileHelpers.h"

namespace Combat {

void RangedCharacterBrain::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<RangedCharacterBrain>("RangedCharacterBrain")
      .Field("commonHealthBehaviourComponent", &RangedCharacterBrain::commonHealthBehaviourComponent)
      .Field("currentWeapon", &RangedCharacterBrain::currentWeapon)
      .Field("TargetSelector", &RangedCharacterBrain::TargetSelector)
      .Field("shotSound", &RangedCharacterBrain::shotSound)
      .Field("ProjectileThrowers", &RangedCharacterBrain::ProjectileThrowers)
      .Field("animator", &RangedCharacterBrain::animator)
      .Field("shotVfx", &RangedCharacterBrain::shotVfx)
      .Field("rechargeTime", &RangedCharacterBrain::rechargeTime)
      .Min(0)
      .Field("attackingTime", &RangedCharacterBrain::attackingTime)
      .Min(0)
      .Field("OnRechargeStarted", &RangedCharacterBrain::OnRechargeStarted)
      .Field("OnRechargeEneded", &RangedCharacterBrain::OnRechargeEneded);
}

void RangedCharacterBrain::Construct(dreeve::Ref<Foundation::IAssetProvider> provider,
                                     dreeve::Ref<Audio::IAudioService> audio) {
  assetProvider = provider;
  audioService = audio;
}

// The health model is handed over once, when the state is made; a health component assigned later
// does not reach it.
Player::ICharacterState* RangedCharacterBrain::State() {
  if (state == nullptr) {
    state = std::make_unique<Player::EmptyCharacterState>();
    if (Player::CommonHealthBehaviourComponent* health = commonHealthBehaviourComponent.Get())
      state->SetHealthBehaviour(health->HealthBehaviour());
    state->SetTransform(transform());
  }
  return state.get();
}

bool RangedCharacterBrain::CanStartAttack() {
  return currentWeapon && attackCooldown <= 0;
}

// The running cooldown is kept, so a swap does not make the shooter ready sooner. The new weapon's
// own cooldown applies from its first shot.
void RangedCharacterBrain::ChangeCurrentWeapon(WeaponData* weaponData, bool /*forced*/) {
  currentWeapon = weaponData;
}

void RangedCharacterBrain::Update() {
  if (!brainEnabled || State()->IsDead()) return;
  const float deltaTime = dreeve::Time::deltaTime();
  // Counted before the target check, so the cooldown runs on without a target, while the pause and
  // the volley below stand still.
  if (attackCooldown > 0) attackCooldown -= deltaTime;
  TurretTargetSelector* selector = TargetSelector.Get();
  if (selector == nullptr || !selector->HasTarget()) return;

  // A pause blocks everything after it. The frame that ends it returns as well, so the next shot
  // comes one frame later at the earliest.
  if (currentRechargeTime > 0) {
    currentRechargeTime -= deltaTime;
    if (currentRechargeTime <= 0) OnRechargeEneded.Invoke();
    return;
  }
  if (currentAttackTime > 0) {
    currentAttackTime -= deltaTime;
    if (currentAttackTime <= 0) {
      currentRechargeTime = rechargeTime;
      OnRechargeStarted.Invoke();
    }
  }
  // A shot may come in the frame a pause begins; the volley it opens runs on after the pause.
  if (CanStartAttack() && selector->TargetInAngle()) {
    StartAttack();
    // Only a shot that finds no volley running opens and counts one, so later shots do not prolong
    // it. With `attackingTime` 0 each shot is a volley of its own and no pause follows.
    if (currentAttackTime <= 0) {
      currentAttackTime = attackingTime;
      if (CombatRecord* record = combatRecord.Get()) record->TurretVolleyStarted();
    }
  }
}

void RangedCharacterBrain::StartAttack() {
  Attack().Forget();
}

dreeve::Task<void> RangedCharacterBrain::Attack() {
  // Ties the routine to the shooter's life, since members are used again after the wait for the
  // projectile.
  co_await dreeve::BindTo(this);
  WeaponData* weapon = currentWeapon.Get();
  if (weapon == nullptr) co_return;
  // Set before the later exits, so a shot that finds no asset provider still costs its cooldown.
  attackCooldown = weapon->AttackCooldown;

  dreeve::Transform* muzzle = transform();
  if (currentThrowerIndex >= 0 && static_cast<std::size_t>(currentThrowerIndex) < ProjectileThrowers.size()) {
    if (dreeve::Transform* thrower = ProjectileThrowers[static_cast<std::size_t>(currentThrowerIndex)].Get())
      muzzle = thrower;
    // With 3 throwers the index runs 0, 1, 2, 0. It moves on past an empty entry too; that shot
    // leaves from the shooter's own transform.
    currentThrowerIndex = (currentThrowerIndex + 1) % static_cast<int>(ProjectileThrowers.size());
  }
  // The aim is fixed before the wait, so it does not follow a target that moves meanwhile. Without
  // a target state it stays at the shooter's own position.
  dreeve::Vector3 targetPosition = transform()->Position();
  TurretTargetSelector* selector = TargetSelector.Get();
  IEnemyCharacterBrain* target = selector != nullptr ? selector->Target().Get() : nullptr;
  Player::ICharacterState* targetState = target != nullptr ? target->State() : nullptr;
  if (targetState != nullptr && targetState->Transform() != nullptr)
    targetPosition = targetState->Transform()->Position();

  Foundation::IAssetProvider* provider = assetProvider.Get();
  if (provider == nullptr) co_return;
  // A handle, because the muzzle may be destroyed during the wait; it is checked again before use.
  const dreeve::Ref<dreeve::Transform> muzzleHandle(muzzle);
  dreeve::GameObject* instance =
      co_await ProjectileHelpers::InstantiateProjectileMethod(currentWeapon, muzzleHandle, *provider);
  if (instance != nullptr && muzzleHandle) {
    if (auto* projectile = instance->GetComponent<IProjectile>()) {
      projectile->SetTargetPosition(targetPosition, muzzleHandle->Position().y);
      projectile->Shot();
    }
  }
  // Animation, particles and sound follow the wait and do not depend on whether a projectile was
  // made.
  if (CarAnimator* shotAnimator = animator.Get()) shotAnimator->Shot();
  if (dreeve::ParticleSystem* vfx = shotVfx.Get()) vfx->Play();
  if (shotSound.RuntimeKeyIsValid())
    if (Audio::IAudioService* audio = audioService.Get()) audio->PlaySoundOneShot(shotSound.key);
}

}  // namespace Combat
