/*
 * Makes the look-at rig component and the selector known to content; the selector is abstract, so
 * it registers as a base.
 */
#include "game/combat/LookAtTargetSelector.h"

#include "engine/content/TypeRegistry.h"

DREEVE_CONTENT_TYPES(CombatLookAtTargetSelector) {
  registry.RegisterComponent<Combat::LookAtTargetComponent>("LookAtTargetComponent");
  registry.RegisterBase<Combat::LookAtTargetSelector>("LookAtTargetSelector")
      .Field("lookAtTargetComponent", &Combat::LookAtTargetSelector::lookAtTargetComponent);
}
