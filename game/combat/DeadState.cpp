/*
 * Stops an enemy's walk once, when its state machine enters the dead state, and makes that state
 * available to content as an asset.
 */
#include "game/combat/DeadState.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "game/contracts/ICharacterMovement.h"
#include "game/fsm/components/FsmAgent.h"

namespace Combat {

void DeadState::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterAsset<DeadState>("DeadState").Base<TolvarGames::Velmora::Core::Implementation::StateAsset>();
}

void DeadState::OnEnter(TolvarGames::Velmora::Core::Components::FsmAgent& agent) {
  // An agent without a movement component still enters the state; there is then nothing to stop.
  if (auto* movement = agent.GetComponent<Player::ICharacterMovement>()) movement->ResetDestination();
}

}  // namespace Combat
