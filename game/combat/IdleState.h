#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/combat/EnemyDataComponent.h"
#include "game/contracts/ICharacterMovement.h"
#include "game/contracts/IEnemyCharacterBrain.h"
#include "game/fsm/implementation/StateAsset.h"

namespace dreeve {
class TypeRegistry;
}

namespace Combat {

/// An enemy at rest: it waits `idleTimer` seconds, then walks to a random point within
/// `IdleWalkingRange` of its home point (the nearest mesh point to it), and waits again once it is
/// within `arriveDistance` of the end of its path. A stunned enemy picks no new point. While a
/// decoy exists it walks to the decoy instead (stunned or not).
class IdleState final : public TolvarGames::Velmora::Core::Implementation::CopyableState<IdleState> {
 public:
  float arriveDistance = 0;
  float idleTimer = 0;

  /// Starts the wait again.
  void ResetIdleTimer() { idleTimerElapsed = 0; }
  float IdleTimerElapsed() const { return idleTimerElapsed; }
  void DrawGizmos(TolvarGames::Velmora::Core::Components::FsmAgent&) override {}

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);

 protected:
  void OnEnter(TolvarGames::Velmora::Core::Components::FsmAgent& agent) override;
  void OnUpdate(TolvarGames::Velmora::Core::Components::FsmAgent& agent, float deltaTime) override;
  void OnExit(TolvarGames::Velmora::Core::Components::FsmAgent&) override {}

 private:
  dreeve::Vector3 WanderPoint() const;

  dreeve::Ref<EnemyDataComponent> enemyData;
  float idleTimerElapsed = 0;
  dreeve::Ref<Player::ICharacterMovement> movementComponent;
  dreeve::Ref<IEnemyCharacterBrain> ownerBrain;
  bool decoyMoving = false;
};

}  // namespace Combat
