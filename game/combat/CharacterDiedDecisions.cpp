/*
 * Tests whether the agent's enemy is dead: `StartDecide` finds the brain once, and `Decide` reads
 * its current state on each call, so `StartDecide` has to run first.
 */
#include "game/combat/CharacterDiedDecisions.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "game/combat/EnemyCharacterBrain.h"
#include "game/contracts/ICharacterState.h"
#include "game/fsm/components/FsmAgent.h"

namespace Combat {

using TolvarGames::Velmora::Core::Components::FsmAgent;

void CharacterDiedDecisions::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterAsset<CharacterDiedDecisions>("CharacterDiedDecisions")
      .Base<TolvarGames::Velmora::Core::Implementation::Decision::DecisionAsset>();
}

void CharacterDiedDecisions::StartDecide(FsmAgent& agent) {
  brain = agent.GetComponent<EnemyCharacterBrain>();
}

bool CharacterDiedDecisions::Decide(FsmAgent& /*agent*/, float /*deltaTime*/) {
  Player::ICharacterBrain* owner = brain.Get();
  Player::ICharacterState* state = owner != nullptr ? owner->State() : nullptr;
  // A missing brain or state counts as not dead, so the decision stays false.
  return state != nullptr && state->IsDead();
}

}  // namespace Combat
