/*
 * Makes the combat code known to the engine in two passes: first the content types, with the field
 * and method names that authored content can use, then the members that injection fills or calls.
 * Types with a `RegisterContentTypes` of their own describe themselves, and the others are
 * described here field by field. Within the injection pass the order of the lines matters, because
 * a component's record field has to be filled by the time its `Construct` runs.
 */
#include "game/combat/CombatRegistration.h"

#include "engine/content/Registries.h"
#include "engine/content/TypeRegistry.h"
#include "engine/di/InjectionRegistry.h"
#include "engine/physics/LayerMaskReader.h"
#include "game/combat/AttackState.h"
#include "game/combat/CarAnimator.h"
#include "game/combat/CharacterDiedDecisions.h"
#include "game/combat/DeadState.h"
#include "game/combat/EnemyCharacterBrain.h"
#include "game/combat/EnemyDataComponent.h"
#include "game/combat/EnemyDecoy.h"
#include "game/combat/EnemyHasTargetForAttackDecision.h"
#include "game/combat/EnemySpawner.h"
#include "game/combat/EnemyTargetDiedDecision.h"
#include "game/combat/EnemyToolDamageComponent.h"
#include "game/combat/ExplosionObject.h"
#include "game/combat/GrenadeProjectile.h"
#include "game/combat/IdleState.h"
#include "game/combat/Projectile.h"
#include "game/combat/RagdollController.h"
#include "game/combat/RagdollPartController.h"
#include "game/combat/RangedCharacterBrain.h"
#include "game/combat/StakegunProjectile.h"
#include "game/combat/StakegunPusher.h"
#include "game/combat/TargetForEnemyComponent.h"
#include "game/combat/TargetSelectorForEnemy.h"
#include "game/combat/TriggerStateBehaviour.h"
#include "game/combat/TurretLookAtTargetComponent.h"
#include "game/combat/TurretTargetSelector.h"
#include "game/combat/WeaponView.h"
#include "game/fsm/FsmRegistration.h"
#include "game/player/PlayerRegistration.h"

namespace Combat {

void RegisterCombat(dreeve::Registries& registries) {
  // A false answer from `Begin` ends the call before anything is registered, the player and
  // state-machine types included.
  if (!registries.Begin("Combat")) return;
  Player::RegisterPlayer(registries);
  TolvarGames::Velmora::RegisterFsm(registries);

  dreeve::TypeRegistry& registry = registries.types;
  // The strings are the names content uses, so changing one breaks authored data even when the C++
  // member stays the same. `Min(0)` belongs to the field just before it: here the two delays are
  // bounded, the other fields are not.
  registry.RegisterComponent<WeaponView>("WeaponView")
      .Field("projectileThrowers", &WeaponView::projectileThrowers)
      .Field("feedbacks", &WeaponView::feedbacks)
      .Field("shotDelay", &WeaponView::shotDelay)
      .Min(0)
      .Field("rechargeDelay", &WeaponView::rechargeDelay)
      .Min(0)
      .Field("shotVfx", &WeaponView::shotVfx);
  registry.RegisterComponent<TriggerStateBehaviour>("TriggerStateBehaviour");
  Projectile::RegisterContentTypes(registry);
  StakegunProjectile::RegisterContentTypes(registry);
  StakegunPusher::RegisterContentTypes(registry);
  GrenadeProjectile::RegisterContentTypes(registry);
  ExplosionObject::RegisterContentTypes(registry);
  RagdollPartController::RegisterContentTypes(registry);
  RagdollController::RegisterContentTypes(registry);

  registry.RegisterComponent<TurretTargetSelector>("TurretTargetSelector")
      .Base<LookAtTargetSelector>()
      .Field("rangedCharacterBrain", &TurretTargetSelector::rangedCharacterBrain);
  TurretLookAtTargetComponent::RegisterContentTypes(registry);
  RangedCharacterBrain::RegisterContentTypes(registry);
  registry.RegisterComponent<CarAnimator>("CarAnimator")
      .Field("animator", &CarAnimator::animator)
      .Method("Shot", &CarAnimator::Shot);

  EnemyCharacterBrain::RegisterContentTypes(registry);
  TargetSelectorForEnemy::RegisterContentTypes(registry);
  // Content only: the enemy brain's `Construct` hands this component its damage and its record, so
  // it has no injection line below.
  EnemyToolDamageComponent::RegisterContentTypes(registry);
  // `CharactersFactory` is left out of the fields because injection supplies it through
  // `Construct`.
  registry.RegisterComponent<EnemyDataComponent>("EnemyDataComponent")
      .Field("IdleWalkingRange", &EnemyDataComponent::IdleWalkingRange)
      .Min(0)
      .Field("SpawnerPosition", &EnemyDataComponent::SpawnerPosition);
  // No fields: a decoy is described by where it stands and whether it is enabled.
  registry.RegisterComponent<EnemyDecoy>("EnemyDecoy");
  EnemySpawner::RegisterContentTypes(registry);
  registry.RegisterComponent<TargetForEnemyComponent>("TargetForEnemyComponent")
      .Field("healthBehaviourComponent", &TargetForEnemyComponent::healthBehaviourComponent);
  IdleState::RegisterContentTypes(registry);
  AttackState::RegisterContentTypes(registry);
  DeadState::RegisterContentTypes(registry);
  CharacterDiedDecisions::RegisterContentTypes(registry);
  EnemyHasTargetForAttackDecision::RegisterContentTypes(registry);
  EnemyTargetDiedDecision::RegisterContentTypes(registry);

  // The record first: the injection methods already count.
  dreeve::InjectionRegistry& injection = registries.Injection();
  injection.Field(&Projectile::combatRecord);
  injection.Method(&Projectile::Construct);  // virtual: the stake's own runs for stakes
  injection.Field(&GrenadeProjectile::combatRecord);
  injection.Method(&GrenadeProjectile::Construct);
  injection.Field(&RangedCharacterBrain::combatRecord);
  injection.Method(&RangedCharacterBrain::Construct);
  // This order is needed: the brain's `Construct` reports the enemy to the record and passes the
  // record on to the melee weapon. The other way round both steps would meet an empty handle and
  // be skipped without an error, and the enemy would be missing from the living and dead counts.
  injection.Field(&EnemyCharacterBrain::combatRecord);
  injection.Method(&EnemyCharacterBrain::Construct);
  // The one component here without a record field: it counts nothing and just receives the
  // factory.
  injection.Method(&EnemyDataComponent::Construct);
  injection.Field(&EnemySpawner::combatRecord);
  injection.Method(&EnemySpawner::Construct);
}

}  // namespace Combat
