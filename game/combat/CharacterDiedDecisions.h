#pragma once

#include "engine/core/Object.h"
#include "game/contracts/ICharacterBrain.h"
#include "game/fsm/implementation/DecisionAsset.h"

namespace dreeve {
class TypeRegistry;
}

namespace Combat {

/// True once the agent's enemy brain reports its state dead. Caches the brain when its state is
/// entered.
class CharacterDiedDecisions final
    : public TolvarGames::Velmora::Core::Implementation::Decision::CopyableDecision<CharacterDiedDecisions> {
 public:
  dreeve::Ref<Player::ICharacterBrain> brain;

  void StartDecide(TolvarGames::Velmora::Core::Components::FsmAgent& agent) override;
  bool Decide(TolvarGames::Velmora::Core::Components::FsmAgent& agent, float deltaTime) override;

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);
};

}  // namespace Combat
