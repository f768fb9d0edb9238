#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tasks/Task.h"
#include "game/contracts/WeaponData.h"
#include "game/foundation/injection/IAssetProvider.h"

namespace Combat {

/// Makes loaded projectiles for weapon throwers.
class ProjectileHelpers {
 public:
  /// Task: instantiates the weapon's projectile template (injected) at the thrower's position,
  /// gives its `IProjectile` the weapon's damage, speed and stun duration, and hangs it under the
  /// thrower at zero local pose. Yields the new object (valid in the completing call), or null
  /// when the weapon is gone or no instance was made; when the thrower is gone by the time the
  /// instance arrives, the instance is released and null is yielded. When `assetProvider` goes
  /// during the wait (with the global scope) the task ends as cancelled, the provider's own
  /// routine being bound to it. A load failure fails the task with the catalog's error.
  static dreeve::Task<dreeve::GameObject*> InstantiateProjectileMethod(dreeve::Ref<WeaponData> weaponData,
                                                                       dreeve::Ref<dreeve::Transform> transform,
                                                                       Foundation::IAssetProvider& assetProvider);
};

}  // namespace Combat
