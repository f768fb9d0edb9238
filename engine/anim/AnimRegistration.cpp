/*
 * Binds the type and field names found in content to the animation classes. A controller parses
 * its own JSON, while an animator is filled field by field, so changing a string here breaks
 * content that uses it.
 */
#include "engine/anim/AnimRegistration.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/Registries.h"
#include "engine/content/TypeRegistry.h"

namespace dreeve {

void RegisterAnim(Registries& registries) {
  if (!registries.Begin("Anim")) return;
  TypeRegistry& registry = registries.types;
  registry.RegisterAsset<AnimatorController>("AnimatorController")
      .Reader([](AnimatorController& c, const Json& json, ReadContext& ctx) { c.Read(json, ctx); });
  registry.RegisterComponent<Animator>("Animator")
      .Field("controller", &Animator::controller)
      .Field("speed", &Animator::speed);
}

}  // namespace dreeve
