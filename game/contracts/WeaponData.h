#pragma once

#include "engine/content/Asset.h"
#include "engine/content/AssetReference.h"

namespace Combat {

/// The hand whose transform holds the weapon view.
enum class WeaponInstanceHand { RIGHT = 0, LEFT = 1 };

/// An authored weapon definition, a data asset owned by the content catalog (hold it by `Ref`).
/// Only the definition lives here; firing and the view belong to the weapon code.
class WeaponData : public dreeve::Asset {
 public:
  /// Template of one projectile.
  dreeve::AssetReference ProjectilePrefabReference;
  /// Template of the held weapon view; empty means no view.
  dreeve::AssetReference WeaponPrefabReference;
  /// The player animator's "Aiming" is on while a target is selected and this is set.
  bool CanAiming = false;
  /// Handed to the player animator's "Throwing" on equip.
  bool Throwing = false;
  /// Handed to the player animator's "WeaponId" on equip.
  int WeaponId = 0;
  int DamageValue = 0;
  float AttackRange = 0;
  float AttackCooldown = 0;
  float ProjectileSpeed = 0;
  float StunningEnemyDuration = 0;
  WeaponInstanceHand Hand = WeaponInstanceHand::RIGHT;
};

}  // namespace Combat
