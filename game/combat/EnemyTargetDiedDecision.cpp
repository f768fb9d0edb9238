/*
 * Lets an enemy's state machine react to having no target, whatever the cause: `Decide` does not
 * look for a death, it only asks the brain cached by `StartDecide`.
 */
#include "game/combat/EnemyTargetDiedDecision.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "game/fsm/components/FsmAgent.h"

namespace Combat {

using TolvarGames::Velmora::Core::Components::FsmAgent;

void EnemyTargetDiedDecision::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterAsset<EnemyTargetDiedDecision>("EnemyTargetDiedDecision")
      .Base<TolvarGames::Velmora::Core::Implementation::Decision::DecisionAsset>();
}

void EnemyTargetDiedDecision::StartDecide(FsmAgent& agent) {
  owner = agent.GetComponent<IEnemyCharacterBrain>();
}

bool EnemyTargetDiedDecision::Decide(FsmAgent& /*agent*/, float /*deltaTime*/) {
  IEnemyCharacterBrain* enemy = owner.Get();
  // A destroyed brain counts as having no target.
  return enemy == nullptr || !enemy->HasTarget();
}

}  // namespace Combat
