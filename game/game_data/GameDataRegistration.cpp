/*
 * Describes the balance data to the content type registry, so that authored JSON can be read into
 * assets and their records. Each kind of data takes two registrations: the record, whose fields
 * are read from the "value" object, and the asset that wraps it, whose own fields sit beside
 * "value". Two helpers give every pair the same shape, the record inheriting "Id" from its base
 * and the asset getting the reader that fills its record. The strings given here are the names
 * content uses, so renaming one means changing the content as well.
 */
#include "game/game_data/GameDataRegistration.h"

#include "engine/content/Registries.h"
#include "engine/content/TypeRegistry.h"
#include "game/game_data/ConstantObject.h"
#include "game/game_data/DropCollectionBalance.h"
#include "game/game_data/EnemyBalance.h"
#include "game/game_data/MaterialObject.h"
#include "game/game_data/PriceBalanceObject.h"
#include "game/game_data/ProductionBuildingBalanceObject.h"
#include "game/game_data/ResourceObject.h"
#include "game/game_data/ToolObject.h"
#include "game/game_data/UpgradeChainBalanceObject.h"

namespace GameData {

namespace {
namespace H = TolvarGame::Balance::Halvern;

// The record of an asset is its "value" object; an omitted one keeps the default record.
template <class Asset>
void ReadValue(dreeve::TypeBuilder<Asset>& builder) {
  // Bridges the two registrations: the asset's reader finds "value" and hands it to the registry,
  // which reads it by the record's own description. For {"value": {"Id": "Constants", "LifeStart":
  // 3}}, the asset's ConstantObject ends up with that id and a LifeStart of 3.
  builder.Reader({"value"}, [](Asset& asset, const dreeve::Json& json, dreeve::ReadContext& ctx) {
    auto it = json.find("value");
    if (it == json.end()) return;
    // Held in a local until the lambda returns, so the object check and the nested read both run
    // while "value" is entered.
    auto scope = ctx.Enter("value");
    ctx.RequireObject(*it);
    // Value() puts a default record in place of a missing one, so there is always an object to
    // dereference. Reading fills that record in place, and the asset's pointer to it does not
    // change.
    ctx.Registry().ReadInto(*asset.Value(), *it, ctx);
  });
}

// Returns the builder so the caller can chain the record's own fields after the shared base. The
// `template` keyword is required because the builder's type depends on Record.
template <class Record>
dreeve::TypeBuilder<Record> RecordType(dreeve::TypeRegistry& registry, const char* name) {
  auto builder = registry.RegisterStruct<Record>(name);
  builder.template Base<BalanceObject>();
  return builder;
}

// No id field is added for the asset: BalanceObjectAsset takes its id from the record, so content
// writes it once, inside "value".
template <class Asset>
dreeve::TypeBuilder<Asset> AssetType(dreeve::TypeRegistry& registry, const char* name) {
  auto builder = registry.RegisterAsset<Asset>(name);
  ReadValue(builder);
  return builder;
}
}  // namespace

void RegisterGameData(dreeve::Registries& registries) {
  // When Begin returns false, this function registers nothing at all.
  if (!registries.Begin("GameData")) return;
  dreeve::TypeRegistry& registry = registries.types;
  // These name lists are separate from the tables behind ToString and the Parse functions. A new
  // enum member has to be added in both places under the same name, or content and code will
  // disagree about it.
  registry.RegisterEnum<ToolType>("ToolType", {{"Unknown", ToolType::Unknown},
                                               {"Axe", ToolType::Axe},
                                               {"Pickaxe", ToolType::Pickaxe},
                                               {"Machete", ToolType::Machete},
                                               {"Shovel", ToolType::Shovel}});
  registry.RegisterEnum<ToolModel>("ToolModel", {{"None", ToolModel::None},
                                                 {"Axe", ToolModel::Axe},
                                                 {"Machete", ToolModel::Machete},
                                                 {"Shovel", ToolModel::Shovel},
                                                 {"Pickaxe", ToolModel::Pickaxe}});
  registry.RegisterEnum<MiningAnimation>("MiningAnimation", {{"Shovel", MiningAnimation::Shovel},
                                                             {"Axe", MiningAnimation::Axe},
                                                             {"Machete", MiningAnimation::Machete},
                                                             {"Pickaxe", MiningAnimation::Pickaxe},
                                                             {"DefaultAttack", MiningAnimation::DefaultAttack}});
  // Used as the element of list fields such as DropMaterials, where each entry is an object with
  // its own "MaterialId" and "Amount".
  registry.RegisterStruct<MaterialStack>("MaterialStack")
      .Field("MaterialId", &MaterialStack::MaterialId)
      .Field("Amount", &MaterialStack::Amount);
  // The C++ member is `id` but the content key is "Id". Declared once here, it reaches each record
  // type through the Base call in RecordType.
  registry.RegisterBase<BalanceObject>("BalanceObject").Field("Id", &BalanceObject::id);

  // The balance load fails unless a record of this type is stored under the id "Constants".
  RecordType<H::ConstantObject>(registry, "ConstantObject")
      .Field("BackpackStart", &H::ConstantObject::BackpackStart)
      .Field("BackpackImprove", &H::ConstantObject::BackpackImprove)
      .Field("LifeStart", &H::ConstantObject::LifeStart)
      .Field("LifeRefillPercent", &H::ConstantObject::LifeRefillPercent)
      .Field("MaterialLifetime", &H::ConstantObject::MaterialLifetime)
      .Field("LifeRefillCooldown", &H::ConstantObject::LifeRefillCooldown);
  AssetType<H::ConstantObjectAsset>(registry, "ConstantObjectAsset");

  RecordType<H::MaterialObject>(registry, "MaterialObject")
      .Field("SellingPrice", &H::MaterialObject::SellingPrice)
      .Field("BackpackUse", &H::MaterialObject::BackpackUse);
  // These four belong to the asset, so content writes them next to "value"; inside it they would
  // be addressed to the record, which has no such fields.
  AssetType<H::MaterialObjectAsset>(registry, "MaterialObjectAsset")
      .Field("nonInteractablePrefabRef", &H::MaterialObjectAsset::nonInteractablePrefabRef)
      .Field("interactablePrefabRef", &H::MaterialObjectAsset::interactablePrefabRef)
      .Field("iconRef", &H::MaterialObjectAsset::iconRef)
      .Field("hideItemInfo", &H::MaterialObjectAsset::hideItemInfo);

  RecordType<PriceBalanceObject>(registry, "PriceBalanceObject")
      .Field("PriceMaterials", &PriceBalanceObject::PriceMaterials);
  AssetType<PriceBalanceObjectAsset>(registry, "PriceBalanceObjectAsset");

  RecordType<H::ToolObject>(registry, "ToolObject")
      .Field("Type", &H::ToolObject::Type)
      .Field("Power", &H::ToolObject::Power)
      .Field("NextLevelId", &H::ToolObject::NextLevelId)
      .Field("Price", &H::ToolObject::Price);
  // The icon, animation and model are set on the asset, while type, power, next level and price
  // are in the record. Code holding only the ToolObject therefore cannot reach the first three.
  AssetType<H::ToolObjectAsset>(registry, "ToolObjectAsset")
      .Field("iconRef", &H::ToolObjectAsset::iconRef)
      .Field("AnimationId", &H::ToolObjectAsset::AnimationId)
      .Field("ToolModel", &H::ToolObjectAsset::ToolModel);

  // Named with its namespace: the scene component of mining takes the simple name.
  RecordType<H::ResourceObject>(registry, "TolvarGame.Balance.Halvern.ResourceObject")
      .Field("RequiredToolType", &H::ResourceObject::RequiredToolType)
      .Field("RequiredToolPower", &H::ResourceObject::RequiredToolPower)
      .Field("Material", &H::ResourceObject::Material)
      .Field("MaterialCount", &H::ResourceObject::MaterialCount)
      .Field("Cooldown", &H::ResourceObject::Cooldown);
  AssetType<H::ResourceObjectAsset>(registry, "ResourceObjectAsset").Field("sound", &H::ResourceObjectAsset::sound);

  RecordType<DropCollectionBalance>(registry, "DropCollectionBalance")
      .Field("DropMaterials", &DropCollectionBalance::DropMaterials);
  AssetType<DropCollectionBalanceAsset>(registry, "DropCollectionBalanceAsset");

  RecordType<UpgradeChainBalanceObject>(registry, "UpgradeChainBalanceObject")
      .Field("Prices", &UpgradeChainBalanceObject::Prices);
  // An upgrade chain is split in two: Prices is a list in the record, Prefabs a field of the asset
  // beside it.
  AssetType<UpgradeChainBalanceObjectAsset>(registry, "UpgradeChainBalanceObjectAsset")
      .Field("Prefabs", &UpgradeChainBalanceObjectAsset::Prefabs);

  // Drop refers to a DropCollectionBalanceAsset, so content gives that asset's key instead of
  // repeating the loot list here.
  RecordType<EnemyBalance>(registry, "EnemyBalance")
      .Field("Hp", &EnemyBalance::Hp)
      .Field("Damage", &EnemyBalance::Damage)
      .Field("Drop", &EnemyBalance::Drop);
  AssetType<EnemyBalanceAsset>(registry, "EnemyBalanceAsset");

  using P = ProductionBuildingBalanceObject;
  // The material keys end in "ID" here but in "Id" in MaterialStack, so content has to follow the
  // spelling of each type.
  RecordType<P>(registry, "ProductionBuildingBalanceObject")
      .Field("InputMaterialID", &P::InputMaterialID)
      .Field("InputMaterialsAmount", &P::InputMaterialsAmount)
      .Field("InputStorageCapacity", &P::InputStorageCapacity)
      .Field("ProductionMaterialID", &P::ProductionMaterialID)
      .Field("ProductionMaterialAmount", &P::ProductionMaterialAmount)
      .Field("OutputStorageCapacity", &P::OutputStorageCapacity)
      .Field("ProductionCycleTimeSec", &P::ProductionCycleTimeSec);
  AssetType<ProductionBuildingBalanceObjectAsset>(registry, "ProductionBuildingBalanceObjectAsset");
}

}  // namespace GameData
