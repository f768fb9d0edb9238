/*
 * Describes `WeaponData` and its hand enum to the content type registry, binding each content
 * field name to the member it fills.
 */
#include "game/combat/WeaponData.h"

#include "engine/content/TypeRegistry.h"

DREEVE_CONTENT_TYPES(CombatWeaponData) {
  using Combat::WeaponData;
  using Combat::WeaponInstanceHand;
  registry.RegisterEnum<WeaponInstanceHand>("WeaponInstanceHand",
                                            {{"RIGHT", WeaponInstanceHand::RIGHT}, {"LEFT", WeaponInstanceHand::LEFT}});
  // A `Min` applies to the field named just before it, so range, cooldown and stun duration are
  // bounded below by 0, while damage and projectile speed carry no limit here.
  registry.RegisterAsset<WeaponData>("WeaponData")
      .Field("ProjectilePrefabReference", &WeaponData::ProjectilePrefabReference)
      .Field("WeaponPrefabReference", &WeaponData::WeaponPrefabReference)
      .Field("CanAiming", &WeaponData::CanAiming)
      .Field("Throwing", &WeaponData::Throwing)
      .Field("WeaponId", &WeaponData::WeaponId)
      .Field("DamageValue", &WeaponData::DamageValue)
      .Field("AttackRange", &WeaponData::AttackRange)
      .Min(0)
      .Field("AttackCooldown", &WeaponData::AttackCooldown)
      .Min(0)
      .Field("ProjectileSpeed", &WeaponData::ProjectileSpeed)
      .Field("StunningEnemyDuration", &WeaponData::StunningEnemyDuration)
      .Min(0)
      .Field("Hand", &WeaponData::Hand);
}
