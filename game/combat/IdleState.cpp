/*
 * Steers an idling enemy through its movement component. OnEnter looks up the agent's components
 * and restarts the wait; OnUpdate then works down a fixed priority on each call: decoy, wait, stun
 * check, walking. The one timer also marks the phase: below `idleTimer` the enemy waits, and from
 * there on it picks a point or walks to it.
 */
#include "game/combat/IdleState.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMesh.h"
#include "game/combat/EnemyDecoy.h"
#include "game/contracts/ICharacterState.h"
#include "game/fsm/components/FsmAgent.h"

namespace Combat {

using TolvarGames::Velmora::Core::Components::FsmAgent;

void IdleState::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterAsset<IdleState>("IdleState")
      .Base<TolvarGames::Velmora::Core::Implementation::StateAsset>()
      .Field("arriveDistance", &IdleState::arriveDistance)
      .Min(0)
      .Field("idleTimer", &IdleState::idleTimer)
      .Min(0);
}

void IdleState::OnEnter(FsmAgent& agent) {
  enemyData = agent.GetComponent<EnemyDataComponent>();
  movementComponent = agent.GetComponent<Player::ICharacterMovement>();
  ownerBrain = agent.GetComponent<IEnemyCharacterBrain>();
  if (Player::ICharacterMovement* movement = movementComponent.Get()) movement->ResetDestination();
  idleTimerElapsed = 0;
}

void IdleState::OnUpdate(FsmAgent& /*agent*/, float deltaTime) {
  Player::ICharacterMovement* movement = movementComponent.Get();
  if (movement == nullptr) return;
  // The timer stands still in this branch, so a wait interrupted by a decoy resumes with the time
  // it had already gathered.
  if (EnemyDecoy* decoy = EnemyDecoy::I()) {
    decoyMoving = true;
    movement->MoveToPoint(decoy->Position());
    return;
  }
  if (decoyMoving) {
    decoyMoving = false;
    movement->ResetDestination();
  }
  // With `idleTimer` 2 and updates of 0.5 s, four updates wait and the fifth goes on to pick a
  // point.
  if (idleTimerElapsed < idleTimer) {
    idleTimerElapsed += deltaTime;
    return;
  }
  IEnemyCharacterBrain* owner = ownerBrain.Get();
  Player::ICharacterState* state = owner != nullptr ? owner->State() : nullptr;
  if (state != nullptr && state->IsStunned()) return;
  if (!movement->IsMoving()) {
    movement->MoveToPoint(WanderPoint());
    return;
  }
  if (movement->RemainingDistance() <= arriveDistance) idleTimerElapsed = 0;
}

// Maps a random point of the unit circle onto the ground plane around home, with its y used as z:
// home (10, 0, 5), range 4 and p (0.5, -0.25) give (12, 0, 4).
dreeve::Vector3 IdleState::WanderPoint() const {
  const EnemyDataComponent* data = enemyData.Get();
  const dreeve::Vector3 home = data != nullptr ? data->SpawnerPosition : dreeve::Vector3(0.f);
  const float range = data != nullptr ? data->IdleWalkingRange : 0.f;
  const dreeve::Vector2 p = dreeve::Random::insideUnitCircle();
  const dreeve::Vector3 candidate(home.x + p.x * range, home.y, home.z + p.y * range);
  dreeve::NavMeshHit hit;
  if (dreeve::NavMesh::SamplePosition(candidate, hit, dreeve::NavMesh::kUnlimited, dreeve::NavMesh::AllAreas))
    return hit.position;
  return candidate;
}

}  // namespace Combat
