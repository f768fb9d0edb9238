/*
 * Drives an enemy's chase and attack from one tick. Entering the state caches the agent's
 * components, and each update then picks the first case that applies: stunned, decoy, target in
 * range, or chase. Movement orders go to the movement component and the attack flag to the brain,
 * while `decoyMoving` carries over from tick to tick whether the last walk was towards a decoy.
 */
#include "game/combat/AttackState.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "game/combat/EnemyDecoy.h"
#include "game/contracts/ICharacterBrain.h"
#include "game/contracts/ICharacterState.h"
#include "game/contracts/ITargetForEnemy.h"
#include "game/fsm/components/FsmAgent.h"

namespace Combat {

using TolvarGames::Velmora::Core::Components::FsmAgent;

void AttackState::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterAsset<AttackState>("AttackState")
      .Base<TolvarGames::Velmora::Core::Implementation::StateAsset>()
      .Field("attackRange", &AttackState::attackRange)
      .Min(0);
}

void AttackState::OnEnter(FsmAgent& agent) {
  dataComponent = agent.GetComponent<EnemyDataComponent>();
  ownerBrain = agent.GetComponent<IEnemyCharacterBrain>();
  movementComponent = agent.GetComponent<Player::ICharacterMovement>();
}

void AttackState::OnUpdate(FsmAgent& agent, float /*deltaTime*/) {
  IEnemyCharacterBrain* owner = ownerBrain.Get();
  Player::ICharacterMovement* movement = movementComponent.Get();
  if (owner == nullptr || movement == nullptr) return;
  Player::ICharacterState* state = owner->State();
  if (state != nullptr && state->IsStunned()) return;
  if (EnemyDecoy* decoy = EnemyDecoy::I()) {
    decoyMoving = true;
    movement->MoveToPoint(decoy->Position());
    return;
  }
  // Runs once, on the first unstunned tick after the decoy has gone: the old destination is
  // dropped before the target is considered.
  if (decoyMoving) {
    decoyMoving = false;
    movement->ResetDestination();
  }
  dreeve::Transform* own = agent.transform();
  ITargetForEnemy* target = owner->CurrentTarget();
  // Without a target the enemy's own position stands in, so the branch below orders a move to
  // where it already is and turns the attack off.
  const dreeve::Vector3 targetPosition = target != nullptr ? target->Position() : own->Position();
  // The comparison is strict: with a range of 2, a distance of 1.9 attacks and exactly 2 still
  // chases.
  if (target != nullptr && dreeve::Math::Distance(targetPosition, own->Position()) < attackRange) {
    // While no action can start, the tick ends here, leaving destination, turn and attack flag as
    // they were.
    if (state != nullptr && !state->CanStartAction()) return;
    movement->ResetDestination();
    // The previous turn is stopped first, so two tweens never rotate the same transform at once.
    lookTween_.Kill();
    lookTween_ = dreeve::DOLookAt(own, targetPosition, LOOK_DURATION);
    owner->StartAttack();
  } else {
    movement->MoveToPoint(targetPosition);
    owner->StopAttack();
  }
}

// Each link from the data component to the player's transform may be null; any gap falls back to
// the owner's body, and without that to the world origin.
dreeve::Vector3 AttackState::PlayerPosition() {
  const EnemyDataComponent* data = dataComponent.Get();
  GameFlow::ICharactersFactory* factory = data != nullptr ? data->CharactersFactory.Get() : nullptr;
  Player::ICharacterBrain* player = factory != nullptr ? factory->Player() : nullptr;
  Player::ICharacterState* playerState = player != nullptr ? player->State() : nullptr;
  if (playerState != nullptr && playerState->Transform() != nullptr) return playerState->Transform()->Position();
  IEnemyCharacterBrain* owner = ownerBrain.Get();
  dreeve::GameObject* body = owner != nullptr ? owner->SceneObject() : nullptr;
  return body != nullptr ? body->transform()->Position() : dreeve::Vector3(0.f);
}

}  // namespace Combat
