/*
 * Checks a set of loaded balance assets in two passes and gathers the problems as text. The first
 * pass runs the schema's attributes over each record and indexes the records by id; the second
 * follows references from tools, prices and drops through that index and checks the templates of
 * upgrade chains. The index must be complete before the second pass starts, because a record may
 * refer to one that comes later in the list. A problem adds a finding and the run goes on.
 */
#include "game/game_data/validation/BalanceContentValidator.h"

#include <unordered_map>

#include "game/game_data/ConstantObject.h"
#include "game/game_data/DropCollectionBalance.h"
#include "game/game_data/MaterialObject.h"
#include "game/game_data/PriceBalanceObject.h"
#include "game/game_data/ResourceObject.h"
#include "game/game_data/ToolObject.h"
#include "game/game_data/UpgradeChainBalanceObject.h"

namespace GameData {

namespace {
namespace H = TolvarGame::Balance::Halvern;
using Attr = std::shared_ptr<const ValidationAttribute>;

// Gives a record type the one rule shared by all types described here, a non-empty id. The getter
// is bound to T, so T must be the type that was passed to Describe for this entry.
template <class T>
void DescribeId(ValidationSchema::Type& type) {
  ValidationSchema::AddField<T>(type, "Id", [](const T& r) { return ValidationValue(r.Id()); },
                                {std::make_shared<NotEmptyAttribute>()});
}

// Drops the const so that GetValue can be called on an asset that Validate receives as read-only.
const IBalanceObject* RecordOf(const BalanceDataAsset* asset) {
  return const_cast<BalanceDataAsset*>(asset)->GetValue().get();
}
}  // namespace

std::shared_ptr<const ValidationSchema> BalanceContentValidator::Schema() {
  // Built on the first call and shared by later ones; initialization of a local static is
  // thread-safe, and the result is const from then on.
  static const std::shared_ptr<const ValidationSchema> schema = [] {
    auto s = std::make_shared<ValidationSchema>();
    const Attr notNull = std::make_shared<NotNullAttribute>();
    // The bound itself fails: 1 is the smallest whole number that passes, 0 does not.
    const Attr positive = std::make_shared<GreaterThanAttribute>(0);

    auto& constants = s->Describe<H::ConstantObject>("ConstantObject");
    DescribeId<H::ConstantObject>(constants);
    auto& material = s->Describe<H::MaterialObject>("MaterialObject");
    DescribeId<H::MaterialObject>(material);

    auto& tool = s->Describe<H::ToolObject>("ToolObject");
    DescribeId<H::ToolObject>(tool);
    ValidationSchema::AddField<H::ToolObject>(
        tool, "Power", [](const H::ToolObject& r) { return ValidationValue(r.Power); }, {positive});

    auto& resource = s->Describe<H::ResourceObject>("ResourceObject");
    DescribeId<H::ResourceObject>(resource);
    ValidationSchema::AddField<H::ResourceObject>(
        resource, "RequiredToolPower", [](const H::ResourceObject& r) { return ValidationValue(r.RequiredToolPower); },
        {positive});
    ValidationSchema::AddField<H::ResourceObject>(resource, "Material",
                                                  [](const H::ResourceObject& r) {
                                                    // The attribute only needs to tell set from unset,
                                                    // so a set reference is passed on as an object value
                                                    // with a type name and an unset one as the default
                                                    // value.
                                                    return r.Material ? ValidationValue::Object("MaterialObjectAsset")
                                                                      : ValidationValue();
                                                  },
                                                  {notNull});
    ValidationSchema::AddField<H::ResourceObject>(
        resource, "MaterialCount", [](const H::ResourceObject& r) { return ValidationValue(r.MaterialCount); },
        {positive});

    // Reduces a stack list to its ids, so that the attribute looks at every id; amounts are not
    // examined. The getters below capture it by copy because they live on in the static schema
    // after this local is gone.
    auto stackIds = [](const std::vector<MaterialStack>& stacks) {
      ValidationValue::Sequence ids;
      for (const auto& st : stacks) ids.emplace_back(st.MaterialId);
      return ValidationValue(std::move(ids));
    };
    auto& price = s->Describe<PriceBalanceObject>("PriceBalanceObject");
    DescribeId<PriceBalanceObject>(price);
    ValidationSchema::AddField<PriceBalanceObject>(
        price, "PriceMaterials", [stackIds](const PriceBalanceObject& r) { return stackIds(r.PriceMaterials); },
        {std::make_shared<EachNotEmptyAttribute>()});
    auto& drop = s->Describe<DropCollectionBalance>("DropCollectionBalance");
    DescribeId<DropCollectionBalance>(drop);
    ValidationSchema::AddField<DropCollectionBalance>(
        drop, "DropMaterials", [stackIds](const DropCollectionBalance& r) { return stackIds(r.DropMaterials); },
        {std::make_shared<EachNotEmptyAttribute>()});
    // Only the id is described here; the templates belong to the asset rather than the record, so
    // Validate checks them itself.
    auto& chain = s->Describe<UpgradeChainBalanceObject>("UpgradeChainBalanceObject");
    DescribeId<UpgradeChainBalanceObject>(chain);
    return std::shared_ptr<const ValidationSchema>(std::move(s));
  }();
  return schema;
}

std::vector<std::string> BalanceContentValidator::Validate(const std::vector<Loaded>& assets) {
  std::vector<std::string> findings;
  const BalanceObjectValidator validator(Schema());
  std::unordered_map<std::string, const Loaded*> byId;
  for (const auto& a : assets) {
    if (a.asset == nullptr) continue;
    const IBalanceObject* record = RecordOf(a.asset);
    // Caught per asset, so a cast error skips the remaining attributes of this record only.
    // Findings already reported for it stay, and its id is still indexed below.
    try {
      validator.Validate(*record, [&](const std::string& m) { findings.push_back(a.file + ": " + m); });
    } catch (const ValidationCastError& e) {
      findings.push_back(a.file + ": " + e.what());
    }
    // Records with an empty id stay out of the index; otherwise the second of them would also be
    // reported as a duplicate.
    if (record->Id().empty()) continue;
    // emplace keeps the first entry, so for two assets with id "Axe1" the later one gets the
    // finding and references resolve to the earlier one. The stored pointers stay valid because
    // the list of assets is not changed during the run.
    auto [it, fresh] = byId.emplace(record->Id(), &a);
    if (!fresh)
      findings.push_back(a.file + ": id '" + record->Id() + "' is already taken by " + it->second->file +
                         "; this asset is not loaded");
  }

  // Gives null for an unknown id. dynamic_cast passes null through, so a missing record and one of
  // the wrong kind end in the same finding.
  auto recordOf = [&](const std::string& id) -> const IBalanceObject* {
    auto it = byId.find(id);
    return it == byId.end() ? nullptr : RecordOf(it->second->asset);
  };
  // Reports each id that does not lead to a material record, with its zero-based position in the
  // list. Empty ids are skipped because the schema pass has already reported them.
  auto checkMaterials = [&](const Loaded& a, const char* field, const std::vector<MaterialStack>& stacks) {
    for (std::size_t i = 0; i < stacks.size(); ++i)
      if (!stacks[i].MaterialId.empty() &&
          dynamic_cast<const H::MaterialObject*>(recordOf(stacks[i].MaterialId)) == nullptr)
        findings.push_back(a.file + ": value." + field + "[" + std::to_string(i) + "].MaterialId: material '" +
                           stacks[i].MaterialId + "' is not in the balance");
  };

  if (dynamic_cast<const H::ConstantObject*>(recordOf(H::ConstantObject::DEFAULT_KEY)) == nullptr)
    findings.push_back(std::string("balance: the constants record '") + H::ConstantObject::DEFAULT_KEY +
                       "' (ConstantObject) is missing");
  // Goes over the assets themselves rather than the index, so records with an empty or duplicate
  // id have their references checked too.
  for (const auto& a : assets) {
    if (a.asset == nullptr) continue;
    const IBalanceObject* record = RecordOf(a.asset);
    if (const auto* tool = dynamic_cast<const H::ToolObject*>(record)) {
      if (tool->HasNextLevel() && dynamic_cast<const H::ToolObject*>(recordOf(tool->NextLevelId)) == nullptr)
        findings.push_back(a.file + ": value.NextLevelId: tool '" + tool->NextLevelId + "' is not in the balance");
    } else if (const auto* price = dynamic_cast<const PriceBalanceObject*>(record)) {
      checkMaterials(a, "PriceMaterials", price->PriceMaterials);
    } else if (const auto* drop = dynamic_cast<const DropCollectionBalance*>(record)) {
      checkMaterials(a, "DropMaterials", drop->DropMaterials);
    }
    if (const auto* chain = dynamic_cast<const UpgradeChainBalanceObjectAsset*>(a.asset)) {
      // Stages 0 to the number of prices are reached; each needs its view template.
      const std::size_t stages = chain->RecordRef().Prices.size() + 1;
      // With 2 prices this asks for templates 0, 1 and 2, and with none still for template 0.
      // GetPrefabKey gives nothing both past the end of the list and for an invalid key, so either
      // case is reported.
      for (std::size_t i = 0; i < stages; ++i)
        if (!chain->GetPrefabKey(static_cast<int>(i)))
          findings.push_back(a.file + ": Prefabs[" + std::to_string(i) + "]: stage " + std::to_string(i) +
                             " has no view template");
    }
  }
  return findings;
}

}  // namespace GameData
