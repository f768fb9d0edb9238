#pragma once

#include <memory>

#include "engine/content/AssetReference.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/di/IInjectable.h"
#include "engine/tasks/Task.h"
#include "game/audio/IAudioService.h"
#include "game/combat/CombatRecord.h"
#include "game/combat/EnemyToolDamageComponent.h"
#include "game/combat/RagdollController.h"
#include "game/combat/TargetSelectorForEnemy.h"
#include "game/contracts/IEnemyCharacterBrain.h"
#include "game/foundation/commands/ICommandRunner.h"
#include "game/fsm/components/FsmStarter.h"
#include "game/player/CharacterState.h"
#include "game/player/CommonHealthBehaviourComponent.h"

namespace dreeve {
class TypeRegistry;
}

namespace Combat {

/// The brain of an enemy. Injected right after its instantiation (`Construct`), it attaches its
/// hit points to its state, starts its state machine (the graph decides what it does), switches
/// the ragdoll off, arms its melee weapon and starts its idle loop. At death it stops that loop,
/// switches the ragdoll on and, `RagdollLifetime` seconds later, removes the ragdoll (the body
/// sinks and the object goes).
///
/// The idle loop is held for this enemy alone (the audio service's loop per owner), so enemies
/// sharing a sound each stop their own. A graph that cannot be built is logged by the starter and
/// the rest of the start goes on. Routines are bound to the brain.
class EnemyCharacterBrain final : public dreeve::Component, public IEnemyCharacterBrain, public dreeve::IInjectable {
 public:
  /// Starter of the enemy's machine; content requires one.
  dreeve::Ref<TolvarGames::Velmora::Core::Components::FsmStarter> fsmStarter;
  /// Seconds between death and the ragdoll's removal.
  float RagdollLifetime = 10;
  dreeve::Ref<RagdollController> ragdollController;
  dreeve::Ref<Player::CharacterState> state;
  dreeve::Ref<EnemyToolDamageComponent> damageComponent;
  /// Melee damage per contact.
  int DamageValue = 0;
  /// Looped while the enemy lives; may be empty.
  dreeve::AssetReference idleLoopSound;
  dreeve::Ref<Player::CommonHealthBehaviourComponent> healthBehaviourComponent;
  dreeve::Ref<TargetSelectorForEnemy> TargetSelector;
  /// Injected (field): where the enemy and its death are counted.
  dreeve::Ref<CombatRecord> combatRecord;

  /// The injection method; see the class comment. Injecting again starts again (one death
  /// routine, one idle loop).
  void Construct(dreeve::Ref<TolvarGames::Command::Interfaces::ICommandRunner> commandRunner,
                 dreeve::Ref<Audio::IAudioService> audioService);

  Player::ICharacterState* State() override { return state.Get(); }
  dreeve::GameObject* SceneObject() override { return gameObject(); }
  /// Stored; no enemy logic reads it.
  void SetBrainEnabled(bool active) override { brainEnabled = active; }
  bool HasTarget() override;
  ITargetForEnemy* CurrentTarget() override;
  RagdollController* Ragdoll() override { return ragdollController.Get(); }
  void StartAttack() override;
  void StopAttack() override;

  /// The state's health model, or null.
  std::shared_ptr<Player::IHealthBehaviour> HealthBehaviour() const;
  bool BrainEnabled() const { return brainEnabled; }
  /// True while its idle loop plays.
  bool IdleLoopPlaying() const { return idleLoopPlaying_; }

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);

 private:
  dreeve::Task<void> DeathRoutine();
  void StopIdleLoop();

  bool brainEnabled = true;
  dreeve::Ref<TolvarGames::Command::Interfaces::ICommandRunner> commandRunner;
  dreeve::Ref<Audio::IAudioService> audioService;
  dreeve::Subscription deathSubscription_;
  bool idleLoopPlaying_ = false;
};

}  // namespace Combat
