/*
 * Runs a particle effect for as long as Play keeps being called and stops it after a quiet spell.
 * Play pushes autoStopTime forward, and one StopLater coroutine polls that time; stopPending keeps
 * a second from starting while the first still waits.
 */
#include "game/game_ui/AutoStopParticle.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Time.h"
#include "engine/tasks/Scheduler.h"

namespace GameUI {

void AutoStopParticle::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<AutoStopParticle>("AutoStopParticle")
      .Field("particle", &AutoStopParticle::particle)
      .Field("autoStopDelay", &AutoStopParticle::autoStopDelay)
      .Min(0)
      .Method("Play", &AutoStopParticle::Play);
}

void AutoStopParticle::Play() {
  dreeve::ParticleSystem* system = particle.Get();
  if (system == nullptr) return;
  if (!system->isPlaying()) system->Play();
  // With a delay of 1, calls at 10.0 and 10.6 set 11.0 and then 11.6; the wait begun by the first
  // call runs on until the time has passed 11.6.
  autoStopTime = dreeve::Time::time() + autoStopDelay;
  if (stopPending) return;  // the pending stop reads the new time
  stopPending = true;
  StopLater().Forget();
}

dreeve::Task<> AutoStopParticle::StopLater() {
  // The binding ends the coroutine with the component, so the member accesses after the wait do
  // not run on a destroyed object.
  co_await dreeve::BindTo(this);
  // The condition holds a handle: it is polled every frame, also after the component is gone.
  dreeve::Ref<AutoStopParticle> self(this);
  co_await dreeve::WaitUntil([self] {
    const AutoStopParticle* c = self.Get();
    return c == nullptr || dreeve::Time::time() > c->autoStopTime;
  });
  stopPending = false;
  dreeve::ParticleSystem* system = particle.Get();
  if (system != nullptr && system->isPlaying())
    system->Stop(true, dreeve::ParticleSystem::StopBehavior::StopEmittingAndClear);
}

}  // namespace GameUI
