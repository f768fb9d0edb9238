#pragma once

#include "engine/core/Object.h"
#include "game/contracts/IEnemyCharacterBrain.h"
#include "game/fsm/implementation/DecisionAsset.h"

namespace dreeve {
class TypeRegistry;
}

namespace Combat {

/// True while the agent's enemy brain has a target. Caches the brain when its state is entered.
class EnemyHasTargetForAttackDecision final
    : public TolvarGames::Velmora::Core::Implementation::Decision::CopyableDecision<EnemyHasTargetForAttackDecision> {
 public:
  dreeve::Ref<IEnemyCharacterBrain> owner;

  void StartDecide(TolvarGames::Velmora::Core::Components::FsmAgent& agent) override;
  bool Decide(TolvarGames::Velmora::Core::Components::FsmAgent& agent, float deltaTime) override;

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);
};

}  // namespace Combat
