/*
 * Models a particle system as clocks only: an emission time and the remaining life of the last
 * particles, with no single particle tracked. Playing enters Emitting; a run that doesn't loop
 * passes through Finishing, and a stopped one through Stopping, until the remaining life is used
 * up. The public calls fan out to child systems, while the per-frame Simulate moves just its own
 * system.
 */
#include "engine/fx/ParticleSystem.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/fx/EffectsSystem.h"

namespace dreeve {
namespace {

// Starts the search at the children, so a second particle system on the same object isn't reached.
template <class F>
void ForSelfAndChildren(ParticleSystem& self, bool withChildren, F&& f) {
  // The system itself always counts, as the caller named it, even on an inactive object.
  f(self);
  if (!withChildren || self.gameObject() == nullptr) return;
  for (const auto& child : self.gameObject()->Children())
    for (ParticleSystem* ps : child->GetComponentsInChildren<ParticleSystem>()) f(*ps);
}

}  // namespace

void ParticleSystem::Play(bool withChildren) {
  ForSelfAndChildren(*this, withChildren, [](ParticleSystem& ps) { ps.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
  ForSelfAndChildren(*this, withChildren, [behavior](ParticleSystem& ps) { ps.StopSelf(behavior); });
}

void ParticleSystem::Clear(bool withChildren) {
  ForSelfAndChildren(*this, withChildren, [](ParticleSystem& ps) { ps.ClearSelf(); });
}

void ParticleSystem::PlaySelf() {
  // Playing while emitting neither restarts the clock nor counts as a play. From Finishing or
  // Stopping it starts a fresh run.
  if (state_ == State::Emitting) return;
  state_ = State::Emitting;
  time_ = 0.f;
  lifeLeft_ = 0.f;
  ++playCount_;
}

// Stopping during emission grants the last particles a full startLifetime. In Finishing or
// Stopping the life already running down is kept, so repeated stops don't prolong it. If nothing
// is left, for instance with startLifetime 0, the system is stopped at once.
void ParticleSystem::StopSelf(StopBehavior behavior) {
  if (behavior == StopBehavior::StopEmittingAndClear) {
    state_ = State::Stopped;
  } else if (state_ == State::Emitting) {
    state_ = State::Stopping;
    lifeLeft_ = startLifetime;
  } else if (state_ == State::Finishing) {
    state_ = State::Stopping;
  }
  time_ = 0.f;
  if (state_ == State::Stopping && lifeLeft_ <= 0.f) state_ = State::Stopped;
}

void ParticleSystem::ClearSelf() {
  // An emitting system keeps emitting after a clear; in the other states the remaining particles
  // are dropped and the run ends.
  if (state_ != State::Emitting) state_ = State::Stopped;
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0.f || !std::isfinite(dt)) return;
  switch (state_) {
    case State::Stopped:
      return;
    case State::Emitting:
      time_ += dt;
      if (loop) {
        // Wraps and keeps the remainder: with duration 2, a step of 0.3 from 1.9 lands at 0.2.
        if (duration > 0.f) time_ = std::fmod(time_, duration);
        return;
      }
      if (time_ >= duration) {
        // The overshoot is charged to the particles' life, so the end doesn't depend on step size.
        // With duration 1 and startLifetime 0.5, a step of 0.2 from 0.9 goes 0.1 over and leaves
        // 0.4.
        const float over = time_ - duration;
        time_ = duration;
        state_ = State::Finishing;
        lifeLeft_ = startLifetime - over;
        if (lifeLeft_ <= 0.f) state_ = State::Stopped;
      }
      return;
    case State::Finishing:
    case State::Stopping:
      if (state_ == State::Finishing) time_ = duration;
      lifeLeft_ -= dt;
      if (lifeLeft_ <= 0.f) {
        state_ = State::Stopped;
        time_ = 0.f;
      }
      return;
  }
}

void ParticleSystem::OnEnable() {
  Engine::Current().System<EffectsSystem>().Register(this);
  if (playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
  // Brings the state to Stopped, so PlaySelf on the next enable starts a new run instead of
  // returning early.
  StopSelf(StopBehavior::StopEmittingAndClear);
  if (Engine* e = Engine::TryCurrent()) e->System<EffectsSystem>().Unregister(this);
}

}  // namespace dreeve
