#include "game/contracts/ContractsRegistration.h"

#include "engine/content/Registries.h"
#include "engine/content/TypeRegistry.h"
#include "game/contracts/LookAtTargetComponent.h"
#include "game/contracts/LookAtTargetSelector.h"
#include "game/contracts/MaterialInfoUI.h"
#include "game/contracts/WeaponData.h"
#include "game/foundation/FoundationRegistration.h"
#include "game/game_data/GameDataRegistration.h"

namespace Contracts {

void RegisterContracts(dreeve::Registries& registries) {
  if (!registries.Begin("Contracts")) return;
  Foundation::RegisterFoundation(registries);
  GameData::RegisterGameData(registries);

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
      .Field("Hand", &WeaponData::Hand);
  registry.RegisterComponent<Combat::LookAtTargetComponent>("LookAtTargetComponent");
  registry.RegisterBase<Combat::LookAtTargetSelector>("LookAtTargetSelector")
      .Field("lookAtTargetComponent", &Combat::LookAtTargetSelector::lookAtTargetComponent);
  registry.RegisterComponent<GameUI::MaterialInfoUI>("MaterialInfoUI")
      .Field("amount", &GameUI::MaterialInfoUI::amount)
      .Field("icon", &GameUI::MaterialInfoUI::icon);
}

}  // namespace Contracts
