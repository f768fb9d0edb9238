/*
 * Publishes three LifetimeScope members to the content type registry as named fields of a
 * registered base.
 */
#include "engine/di/DiRegistration.h"

#include "engine/content/Registries.h"
#include "engine/content/TypeRegistry.h"
#include "engine/di/LifetimeScope.h"

namespace dreeve {

void RegisterDi(Registries& registries) {
  // When Begin returns false, the call ends with nothing registered.
  if (!registries.Begin("Di")) return;
  registries.types.RegisterBase<LifetimeScope>("LifetimeScope")
      .Field("autoRun", &LifetimeScope::autoRun)
      .Field("parentReference", &LifetimeScope::parentReference)
      .Field("autoInjectGameObjects", &LifetimeScope::autoInjectGameObjects);
}

}  // namespace dreeve
