#pragma once

#include "engine/content/AssetReference.h"
#include "engine/core/Component.h"
#include "engine/tasks/Task.h"

namespace dreeve {
class TypeRegistry;
}

namespace GameUI {

/// Spawns a one-shot effect: `PlayOneShot` instantiates the effect template as a child of its own
/// object, at its world position and rotation, and releases the instance `delayBeforeParticleDestroy`
/// seconds of game time after it arrived. Each call spawns its own instance. A routine whose
/// object is gone ends without effect (the instance, a child, went with it).
class PlayOneShotParticle : public dreeve::Component {
 public:
  /// The effect template (a catalog key checked when the content loads).
  dreeve::AssetReference assetReference;
  float delayBeforeParticleDestroy = 5.f;

  void PlayOneShot();

  /// Effects spawned so far (for the program's status and tests).
  int Spawned() const { return spawned; }

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);

 private:
  dreeve::Task<> SpawnAndRelease();

  int spawned = 0;
};

}  // namespace GameUI
