#pragma once

#include "engine/core/Component.h"

namespace dreeve {

class TypeRegistry;

/// A particle effect. Headless, no particle exists; the system keeps its play state and its clock
/// so that game code and tests can see what plays:
/// - `Play`: emitting (`isPlaying`, `isEmitting`); a looping system emits until stopped, one that
///   does not loop emits for `duration`, then stays `isPlaying` while its last particles live
///   (`startLifetime`);
/// - `Stop`: emission ends and `isPlaying` turns false at once; the particles already out live on
///   (`IsAlive`) unless the stop also clears them;
/// - stopped (`isStopped`): nothing emits and nothing is alive.
/// The clock runs on game time in the effects step of the frame (after the components' `Update`).
/// "With children" means this system and those on its object's active descendants. Deactivating
/// the object stops the system and clears it.
class ParticleSystem final : public Component {
 public:
  enum class StopBehavior { StopEmitting, StopEmittingAndClear };

  /// Seconds of one emission cycle; 5 by default.
  float duration = 5.f;
  /// Loops the cycle until stopped; true by default.
  bool loop = true;
  /// Seconds a particle lives; 5 by default.
  float startLifetime = 5.f;
  /// Starts playing when the object becomes active; true by default.
  bool playOnAwake = true;

  /// Starts the system (from time 0 unless it is already emitting, which it then keeps doing).
  void Play(bool withChildren = true);
  /// Ends emission; with `StopEmittingAndClear` the live particles go too and it stops at once.
  void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
  /// Removes the live particles; a system that is not emitting stops.
  void Clear(bool withChildren = true);

  bool isPlaying() const { return state_ == State::Emitting || state_ == State::Finishing; }
  bool isEmitting() const { return state_ == State::Emitting; }
  bool isStopped() const { return state_ == State::Stopped; }
  /// Emitting, or particles still alive.
  bool IsAlive() const { return state_ != State::Stopped; }
  /// Seconds into the current cycle.
  float time() const { return time_; }
  /// Number of `Play` calls that started or restarted it (for tests).
  int PlayCount() const { return playCount_; }

  /// Advances the clock by `dt` game seconds. Called by the effects system.
  void Simulate(float dt);

  static void RegisterContentTypes(TypeRegistry& registry);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Finishing: a one-shot cycle ended, particles live on; Stopping: `Stop` without clearing.
  enum class State { Stopped, Emitting, Finishing, Stopping };
  void PlaySelf();
  void StopSelf(StopBehavior behavior);
  void ClearSelf();

  State state_ = State::Stopped;
  float time_ = 0.f;
  float lifeLeft_ = 0.f;  // seconds the last particles still live (Finishing, Stopping)
  int playCount_ = 0;
};

}  // namespace dreeve
