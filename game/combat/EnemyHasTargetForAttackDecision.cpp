/*
 * Lets an enemy's state machine react to having a target: `StartDecide` looks the brain up once,
 * and `Decide` then asks it for a target on each call.
 */
#include "game/combat/EnemyHasTargetForAttackDecision.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "game/fsm/components/FsmAgent.h"

namespace Combat {

using TolvarGames::Velmora::Core::Components::FsmAgent;

void EnemyHasTargetForAttackDecision::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterAsset<EnemyHasTargetForAttackDecision>("EnemyHasTargetForAttackDecision")
      .Base<TolvarGames::Velmora::Core::Implementation::Decision::DecisionAsset>();
}

void EnemyHasTargetForAttackDecision::StartDecide(FsmAgent& agent) {
  owner = agent.GetComponent<IEnemyCharacterBrain>();
}

bool EnemyHasTargetForAttackDecision::Decide(FsmAgent& /*agent*/, float /*deltaTime*/) {
  IEnemyCharacterBrain* enemy = owner.Get();
  // A missing or destroyed brain gives false, whereas `EnemyTargetDiedDecision` gives true in that
  // case.
  return enemy != nullptr && enemy->HasTarget();
}

}  // namespace Combat
