#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/tasks/Task.h"
#include "game/contracts/IProjectile.h"
#include "game/contracts/IWeaponView.h"

namespace Combat {

/// The held weapon: a row of projectile throwers (muzzles), each loaded with one projectile by
/// the owner. A shot fires the current thrower's projectile after `shotDelay`; after the last
/// thrower the view reloads: it empties the throwers, waits `rechargeDelay` and asks its owner
/// (`OnRecharged`) for a new projectile per thrower, which arrive through `SetProjectiles`.
///
/// Shots and reloads are routines bound to the view: they end without effect once it is gone.
/// Nothing stops a running shot when a reload starts; each shot fires the slot current at its
/// own release.
///
/// A thrower the owner could not load (an empty entry of the list it handed over) is skipped by
/// the shot that reaches it, after the error line, so the reload after the last thrower comes as
/// usual and tries again; before the list has come a shot only writes the error line.
class WeaponView : public dreeve::Component, public IWeaponView {
 public:
  /// The muzzles in firing order (content field "projectileThrowers").
  std::vector<dreeve::Ref<dreeve::Transform>> projectileThrowers;
  /// Feedback object of thrower i, switched on when it fires; may be shorter than the throwers.
  std::vector<dreeve::Ref<dreeve::GameObject>> feedbacks;
  /// Seconds between the start of a shot and the projectile's release.
  float shotDelay = 0.3f;
  /// Seconds of the reload pause.
  float rechargeDelay = 0.2f;
  /// Played at each release; may be empty.
  dreeve::Ref<dreeve::ParticleSystem> shotVfx;
  /// Set by the owner; called at the end of each reload pause. Replaced, never added to.
  std::function<void()> OnRecharged;

  dreeve::GameObject* ViewObject() override { return gameObject(); }
  const std::vector<dreeve::Ref<dreeve::Transform>>& ProjectileThrowers() const override { return projectileThrowers; }
  void SetOnRecharged(std::function<void()> onRecharged) override { OnRecharged = std::move(onRecharged); }

  /// Starts one shot at `targetPosition` from the height `yHeight` (fire and forget). Virtual so
  /// that test views can record the calls.
  void Shot(dreeve::Vector3 targetPosition, float yHeight) override;
  /// Starts a reload (fire and forget).
  void Recharge() override;
  /// Replaces the loaded projectiles, one per thrower in thrower order (entries may be empty).
  void SetProjectiles(std::vector<dreeve::Ref<IProjectile>> newProjectiles) override;

  /// The projectile of the current thrower, or null when there is none (fired, not loaded, gone,
  /// or the index is past the list).
  IProjectile* CurrentProjectile() const;
  /// The loaded projectiles as last given; entries read empty once fired or gone.
  const std::vector<dreeve::Ref<IProjectile>>& Projectiles() const { return projectiles; }
  int CurrentProjectileThrowerIndex() const { return currentProjectileThrowerIndex; }
  bool Recharged() const { return recharged; }
  const std::vector<dreeve::Vector3>& InitialPositionsOfThrowers() const { return initialPositionsOfThrowers; }

 protected:
  void Awake() override;

  std::vector<dreeve::Ref<IProjectile>> projectiles;
  int currentProjectileThrowerIndex = 0;
  std::vector<dreeve::Vector3> initialPositionsOfThrowers;
  bool recharged = false;

 private:
  dreeve::Task<void> ShotRoutine(dreeve::Vector3 targetPosition, float yHeight);
  dreeve::Task<void> RechargeRoutine();
  /// Moves to the next thrower; after the last one a reload starts.
  void NextThrower();

  /// The owner's list has come since the last reload began.
  bool projectilesArrived_ = false;
};

}  // namespace Combat
