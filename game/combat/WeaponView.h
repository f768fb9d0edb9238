#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/contracts/IProjectile.h"
#include "game/contracts/IWeaponView.h"

namespace Combat {

/// The held weapon: a row of projectile throwers, each loaded with one projectile by the owner.
/// Only the members the player's brain calls are here, with minimal behaviour; its behaviour
/// (timed shots, the reload pause, feedback objects) comes with the mining/combat code.
class WeaponView : public dreeve::Component, public IWeaponView {
 public:
  /// The muzzles in firing order (content field "projectileThrowers").
  std::vector<dreeve::Ref<dreeve::Transform>> projectileThrowers;
  /// Set by the owner; called at the end of each reload. Replaced, never added to.
  std::function<void()> OnRecharged;

  dreeve::GameObject* ViewObject() override { return gameObject(); }
  const std::vector<dreeve::Ref<dreeve::Transform>>& ProjectileThrowers() const override { return projectileThrowers; }
  void SetOnRecharged(std::function<void()> onRecharged) override { OnRecharged = std::move(onRecharged); }

  /// Starts one shot at `targetPosition` from the height `yHeight`. Here: does nothing.
  void Shot(dreeve::Vector3 targetPosition, float yHeight) override;
  /// Starts a reload. Here: calls `OnRecharged` at once when it is set.
  void Recharge() override;
  /// Replaces the loaded projectiles, one per thrower in thrower order (entries may be empty).
  void SetProjectiles(std::vector<dreeve::Ref<IProjectile>> newProjectiles) override;
  /// The loaded projectiles as last given; entries read empty once their objects are gone.
  const std::vector<dreeve::Ref<IProjectile>>& Projectiles() const { return projectiles; }

 protected:
  std::vector<dreeve::Ref<IProjectile>> projectiles;
};

}  // namespace Combat
