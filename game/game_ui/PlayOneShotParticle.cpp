#include "game/game_ui/PlayOneShotParticle.h"

#include "engine/content/ContentCatalog.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tasks/Scheduler.h"

namespace GameUI {

void PlayOneShotParticle::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<PlayOneShotParticle>("PlayOneShotParticle")
      .Field("assetReference", &PlayOneShotParticle::assetReference)
      .Field("delayBeforeParticleDestroy", &PlayOneShotParticle::delayBeforeParticleDestroy)
      .Min(0)
      .Method("PlayOneShot", &PlayOneShotParticle::PlayOneShot);
}

void PlayOneShotParticle::PlayOneShot() {
  if (!assetReference.RuntimeKeyIsValid()) return;
  SpawnAndRelease().Forget();
}

dreeve::Task<> PlayOneShotParticle::SpawnAndRelease() {
  co_await dreeve::BindTo(this);
  // The effect is an instance of the authored reference, as the reference's own instantiation
  // gives it; the catalog is the engine's asset system, not a game service.
  dreeve::Transform* own = transform();
  dreeve::GameObject* made = co_await dreeve::ContentCatalog::Current().InstantiateAsync(
      assetReference, own->Position(), own->Rotation(), own);
  if (made == nullptr) co_return;
  ++spawned;
  dreeve::Ref<dreeve::GameObject> instance(made);
  co_await dreeve::Delay(delayBeforeParticleDestroy);
  if (dreeve::GameObject* live = instance.Get()) dreeve::ContentCatalog::Current().ReleaseInstance(live);
}

}  // namespace GameUI
