#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/combat/EnemyDataComponent.h"
#include "game/contracts/ICharacterMovement.h"
#include "game/contracts/IEnemyCharacterBrain.h"
#include "game/fsm/implementation/StateAsset.h"

namespace dreeve {
class TypeRegistry;
}

namespace Combat {

/// An enemy that has a target: it chases it and, once strictly within `attackRange`, stops,
/// turns to it (a 0.2-second look) and attacks (the animator's attack flag, whose clip arms the
/// melee weapon); out of range it chases again with the attack flag off. A stunned enemy does
/// nothing; while a decoy exists it walks to the decoy instead. Leaving the state leaves the
/// attack flag as the last tick set it.
class AttackState final : public TolvarGames::Velmora::Core::Implementation::CopyableState<AttackState> {
 public:
  /// Seconds the turn to the target takes.
  static constexpr float LOOK_DURATION = 0.2f;

  float attackRange = 0;

  /// The player's position from the characters factory, or the owner's own without a player.
  dreeve::Vector3 PlayerPosition();
  void DrawGizmos(TolvarGames::Velmora::Core::Components::FsmAgent&) override {}

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);

 protected:
  void OnEnter(TolvarGames::Velmora::Core::Components::FsmAgent& agent) override;
  void OnUpdate(TolvarGames::Velmora::Core::Components::FsmAgent& agent, float deltaTime) override;
  void OnExit(TolvarGames::Velmora::Core::Components::FsmAgent&) override {}

 private:
  dreeve::Ref<EnemyDataComponent> dataComponent;
  dreeve::Ref<IEnemyCharacterBrain> ownerBrain;
  dreeve::Ref<Player::ICharacterMovement> movementComponent;
  bool decoyMoving = false;
  /// The turn started last; each tick in range starts a new one from where the last has got to.
  dreeve::Tween lookTween_;
};

}  // namespace Combat
