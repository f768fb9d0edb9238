/*
 * Lets an authored event set off a blast at this object's position, using the grenade's damage
 * code without a grenade, and then shows an optional object.
 */
#include "game/combat/ExplosionObject.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Transform.h"
#include "engine/physics/LayerMaskReader.h"
#include "game/combat/GrenadeProjectile.h"

namespace Combat {

void ExplosionObject::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<ExplosionObject>("ExplosionObject")
      .Field("explosionRange", &ExplosionObject::explosionRange)
      .Min(0)
      .Field("explosionDamage", &ExplosionObject::explosionDamage)
      .Field("explosionLayer", &ExplosionObject::explosionLayer)
      .Field("viewObject", &ExplosionObject::viewObject)
      .Method("Explode", &ExplosionObject::Explode);
}

void ExplosionObject::Explode() {
  // The final 0 is the stun duration. The number of enemies hit is dropped, so these blasts add to
  // no projectile tally.
  GrenadeProjectile::ExplodeAt(transform()->Position(), explosionRange, explosionLayer.value, explosionDamage, 0);
  if (dreeve::GameObject* view = viewObject.Get()) view->SetActive(true);
}

}  // namespace Combat
