/*
 * Fills the type registry with the shared content types, so that content can name them and their
 * fields. One entry point runs the whole sequence: a guard by name, then the modules these types
 * build on, then the enum, the asset, the components and the selector base. Limits are chained to
 * the field before them, and the weapon's reader adds a rule that spans two fields.
 */
#include "game/contracts/ContractsRegistration.h"

#include "engine/content/Registries.h"
#include "engine/content/TypeRegistry.h"
#include "engine/physics/LayerMaskReader.h"
#include "engine/physics/PhysicsRegistration.h"
#include "game/contracts/LookAtTargetComponent.h"
#include "game/contracts/LookAtTargetSelector.h"
#include "game/contracts/MaterialInfoUI.h"
#include "game/contracts/WeaponData.h"
#include "game/foundation/FoundationRegistration.h"
#include "game/game_data/GameDataRegistration.h"

namespace Contracts {

void RegisterContracts(dreeve::Registries& registries) {
  // When `Begin` refuses the name, nothing below runs, the prerequisites included.
  if (!registries.Begin("Contracts")) return;
  Foundation::RegisterFoundation(registries);
  GameData::RegisterGameData(registries);
  dreeve::RegisterPhysics(registries);

  dreeve::TypeRegistry& registry = registries.types;
  using Combat::WeaponData;
  using Combat::WeaponInstanceHand;
  registry.RegisterEnum<WeaponInstanceHand>("WeaponInstanceHand",
                                            {{"RIGHT", WeaponInstanceHand::RIGHT}, {"LEFT", WeaponInstanceHand::LEFT}});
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
      .Field("Hand", &WeaponData::Hand)
      // A projectile without speed would never arrive (a lobbed one would divide by it).
      .Reader({"ProjectileSpeed"}, [](WeaponData& weapon, const dreeve::Json&, dreeve::ReadContext& ctx) {
        // Without a valid projectile reference any speed passes, 0 included; with one, 0 and -2
        // fail while 0.5 passes. A limit on the field alone could not depend on the reference.
        if (!weapon.ProjectilePrefabReference.RuntimeKeyIsValid() || weapon.ProjectileSpeed > 0) return;
        // Kept in a variable so that the scope is still open when `Fail` reports, which ties the
        // error to this field.
        auto scope = ctx.Enter("ProjectileSpeed");
        ctx.Fail("a weapon with a projectile needs a speed above 0");
      });
  using Combat::LookAtTargetComponent;
  registry.RegisterComponent<LookAtTargetComponent>("LookAtTargetComponent")
      .Field("rotationSpeed", &LookAtTargetComponent::rotationSpeed)
      .Field("Target", &LookAtTargetComponent::Target)
      .Field("ResetRotation", &LookAtTargetComponent::ResetRotation);
  using Combat::LookAtTargetSelector;
  // Registered as a base because concrete selectors such as `TurretTargetSelector` derive from it;
  // the range of 1 to 150 applies to the collider cache size alone.
  registry.RegisterBase<LookAtTargetSelector>("LookAtTargetSelector")
      .Field("layerMask", &LookAtTargetSelector::layerMask)
      .Field("lookAtTargetComponent", &LookAtTargetSelector::lookAtTargetComponent)
      .Field("maxCachedCollidersAmount", &LookAtTargetSelector::maxCachedCollidersAmount)
      .Range(1, 150)
      .Field("HeightCorrection", &LookAtTargetSelector::HeightCorrection);
  registry.RegisterComponent<GameUI::MaterialInfoUI>("MaterialInfoUI")
      .Field("amount", &GameUI::MaterialInfoUI::amount)
      .Field("icon", &GameUI::MaterialInfoUI::icon);
}

}  // namespace Contracts
