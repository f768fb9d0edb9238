#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/tasks/Task.h"

namespace dreeve {
class TypeRegistry;
}

namespace GameUI {

/// Keeps a particle effect going while it is re-triggered: each `Play` starts it if it is not
/// playing and moves its stop to `autoStopDelay` seconds of game time later; once that time has
/// passed without another `Play`, the effect and its children stop and clear at once. One stop is
/// pending at most; it ends without effect when the component is destroyed.
class AutoStopParticle : public dreeve::Component {
 public:
  dreeve::Ref<dreeve::ParticleSystem> particle;
  float autoStopDelay = 1.f;

  void Play();

  /// Game time of the planned stop.
  float AutoStopTime() const { return autoStopTime; }
  /// True while a stop is pending.
  bool StopPending() const { return stopPending; }

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);

 private:
  dreeve::Task<> StopLater();

  float autoStopTime = 0.f;
  bool stopPending = false;
};

}  // namespace GameUI
