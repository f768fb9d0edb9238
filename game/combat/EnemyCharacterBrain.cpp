/*
 * Ties an enemy's parts together when it is injected and takes them through its death. `Construct`
 * passes the health model to the state, subscribes to its death event, and only then starts the
 * state machine, the melee weapon and the idle sound. From there the machine's decisions and
 * states drive the enemy through the target and attack methods, while the death event starts
 * `DeathRoutine`. The parts are reached through handles checked at each use, so an enemy lacking
 * one skips that step.
 */
#include "game/combat/EnemyCharacterBrain.h"

#include "engine/content/TypeRegistry.h"
#include "engine/tasks/Scheduler.h"

namespace Combat {

void EnemyCharacterBrain::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<EnemyCharacterBrain>("EnemyCharacterBrain")
      .Field("fsmStarter", &EnemyCharacterBrain::fsmStarter)
      .Field("RagdollLifetime", &EnemyCharacterBrain::RagdollLifetime)
      .Min(0)
      .Field("ragdollController", &EnemyCharacterBrain::ragdollController)
      .Field("state", &EnemyCharacterBrain::state)
      .Field("damageComponent", &EnemyCharacterBrain::damageComponent)
      .Field("DamageValue", &EnemyCharacterBrain::DamageValue)
      .Field("idleLoopSound", &EnemyCharacterBrain::idleLoopSound)
      .Field("healthBehaviourComponent", &EnemyCharacterBrain::healthBehaviourComponent)
      .Field("TargetSelector", &EnemyCharacterBrain::TargetSelector)
      // An enemy without its machine would stand still for ever: its starter is required.
      .Reader({"fsmStarter"}, [](EnemyCharacterBrain&, const dreeve::Json& json, dreeve::ReadContext& ctx) {
        // The raw JSON is checked, so a missing key and an explicit null both fail.
        const auto found = json.find("fsmStarter");
        if (found != json.end() && !found->is_null()) return;
        auto scope = ctx.Enter("fsmStarter");
        ctx.Fail("an enemy needs its FsmStarter");
      });
}

void EnemyCharacterBrain::Construct(dreeve::Ref<TolvarGames::Command::Interfaces::ICommandRunner> runner,
                                    dreeve::Ref<Audio::IAudioService> audio) {
  commandRunner = runner;
  audioService = audio;
  std::shared_ptr<Player::IHealthBehaviour> model;
  if (Player::CommonHealthBehaviourComponent* health = healthBehaviourComponent.Get())
    model = health->HealthBehaviour();
  if (Player::CharacterState* characterState = state.Get()) characterState->Initialize(model);
  // After the state's own listener, so that the state's death runs first.
  deathSubscription_.Reset();
  // The reset above drops the listener of an earlier injection, so one death starts one
  // `DeathRoutine`. Without a health model nothing is subscribed and the routine never starts.
  if (model != nullptr) {
    // The listener holds a handle, not a raw pointer: the model is shared and may outlive the
    // brain, and the event then does nothing.
    const dreeve::Ref<EnemyCharacterBrain> self(this);
    deathSubscription_ = model->OnHealthOver().Subscribe([self] {
      if (EnemyCharacterBrain* brain = self.Get()) brain->DeathRoutine().Forget();
    });
  }
  // A graph that cannot be built is logged by the starter; the enemy still finishes its start.
  if (TolvarGames::Velmora::Core::Components::FsmStarter* starter = fsmStarter.Get()) starter->StartFsm();
  if (RagdollController* ragdoll = ragdollController.Get()) ragdoll->SetRagdollEnabled(false);
  if (EnemyToolDamageComponent* melee = damageComponent.Get()) {
    melee->Damage = DamageValue;
    melee->combatRecord = combatRecord;
  }
  // Ends the loop of an earlier injection; the single flag could not keep track of two.
  StopIdleLoop();
  if (idleLoopSound.RuntimeKeyIsValid())
    if (Audio::IAudioService* sounds = audioService.Get()) {
      sounds->PlaySoundLooped(idleLoopSound.key, *this);
      idleLoopPlaying_ = true;
    }
  if (CombatRecord* record = combatRecord.Get()) record->EnemyStarted(*this);
}

bool EnemyCharacterBrain::HasTarget() {
  TargetSelectorForEnemy* selector = TargetSelector.Get();
  // The selector is asked anew on each call, here and in `CurrentTarget`, so a caller must still
  // check that pointer for null after a true answer.
  return selector != nullptr && selector->GetNearestTarget() != nullptr;
}

ITargetForEnemy* EnemyCharacterBrain::CurrentTarget() {
  TargetSelectorForEnemy* selector = TargetSelector.Get();
  return selector != nullptr ? selector->GetNearestTarget() : nullptr;
}

void EnemyCharacterBrain::StartAttack() {
  if (Player::CharacterState* characterState = state.Get()) characterState->SetAttack(true);
}

void EnemyCharacterBrain::StopAttack() {
  if (Player::CharacterState* characterState = state.Get()) characterState->SetAttack(false);
}

std::shared_ptr<Player::IHealthBehaviour> EnemyCharacterBrain::HealthBehaviour() const {
  const Player::CharacterState* characterState = state.Get();
  return characterState != nullptr ? characterState->HealthBehaviour() : nullptr;
}

void EnemyCharacterBrain::StopIdleLoop() {
  if (!idleLoopPlaying_) return;
  // Cleared before the service is looked up, so the enemy counts as silent even when the service
  // is already gone.
  idleLoopPlaying_ = false;
  if (Audio::IAudioService* sounds = audioService.Get()) sounds->StopPlayedLoopedSound(idleLoopSound.key, *this);
}

dreeve::Task<void> EnemyCharacterBrain::DeathRoutine() {
  // If the brain is destroyed during the delay below, the rest of the routine does not run.
  co_await dreeve::BindTo(this);
  StopIdleLoop();
  if (CombatRecord* record = combatRecord.Get()) record->EnemyKilled();
  if (RagdollController* ragdoll = ragdollController.Get()) ragdoll->SetRagdollEnabled(true);
  // With the default of 10 the ragdoll stays for ten seconds. Its handle is read again afterwards
  // because it may have been destroyed during the wait.
  co_await dreeve::Delay(RagdollLifetime);
  if (RagdollController* ragdoll = ragdollController.Get()) ragdoll->DestroyRagdoll();
}

}  // namespace Combat
