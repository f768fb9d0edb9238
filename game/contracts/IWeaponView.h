#pragma once

#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/contracts/IProjectile.h"

namespace dreeve {
class GameObject;
}

namespace Combat {

/// What a weapon's owner sees of the held weapon view: a row of projectile throwers, each loaded
/// with one projectile by the owner. Found as a component on the root of the weapon view's
/// template; implemented by `Combat::WeaponView` (game/combat).
class IWeaponView {
 public:
  virtual ~IWeaponView() = default;

  /// The view's object, to show, hide or destroy it. For the current call only.
  virtual dreeve::GameObject* ViewObject() = 0;
  /// The muzzles in firing order; entries read empty once their objects are gone.
  virtual const std::vector<dreeve::Ref<dreeve::Transform>>& ProjectileThrowers() const = 0;
  /// Set by the owner; called at the end of each reload. Replaced, never added to.
  virtual void SetOnRecharged(std::function<void()> onRecharged) = 0;
  /// Starts one shot at `targetPosition` from the height `yHeight`.
  virtual void Shot(dreeve::Vector3 targetPosition, float yHeight) = 0;
  /// Starts a reload; the view calls its recharge callback when it wants new projectiles.
  virtual void Recharge() = 0;
  /// Replaces the loaded projectiles, one per thrower in thrower order (entries may be empty).
  virtual void SetProjectiles(std::vector<dreeve::Ref<IProjectile>> newProjectiles) = 0;
};

}  // namespace Combat
