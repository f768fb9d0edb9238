/*
 * Loads one projectile and fits it to a thrower. The load may span frames, so weapon and thrower
 * are held as handles and looked up again once the instance arrives.
 */
#include "game/contracts/ProjectileHelpers.h"

#include "game/contracts/IProjectile.h"

namespace Combat {

dreeve::Task<dreeve::GameObject*> ProjectileHelpers::InstantiateProjectileMethod(
    dreeve::Ref<WeaponData> weaponData, dreeve::Ref<dreeve::Transform> transform,
    Foundation::IAssetProvider& assetProvider) {
  if (!weaponData || !transform) co_return nullptr;
  const std::string key = weaponData->ProjectilePrefabReference.key;
  dreeve::GameObject* instance = co_await assetProvider.InstantiateAsyncObjectInjectable(key, transform->Position());
  if (instance == nullptr) co_return nullptr;
  dreeve::Transform* thrower = transform.Get();
  if (thrower == nullptr) {
    // The weapon view went while the projectile loaded: nothing would ever fire or free it.
    assetProvider.ReleaseInstance(instance);
    co_return nullptr;
  }
  // A weapon that went during the load does not stop the hand-over: the projectile is still
  // returned, just without the weapon's settings.
  if (WeaponData* weapon = weaponData.Get()) {
    if (auto* projectile = instance->GetComponent<IProjectile>()) {
      projectile->SetProjectileSettings(weapon->DamageValue, weapon->ProjectileSpeed, weapon->StunningEnemyDuration);
    }
  }
  instance->transform()->SetParent(thrower, true);
  // Set after parenting, because local values are relative to the parent.
  instance->transform()->SetLocalPosition(dreeve::Vector3(0.f));
  instance->transform()->SetLocalRotation(dreeve::Math::Identity());
  co_return instance;
}

}  // namespace Combat
