/*
 * Turns the authored lines into the price that is asked for. `materials` holds what was authored
 * and `fullPrice` what is derived from it, so a change to the first shows in the second only after
 * `OnAfterDeserialize`.
 */
#include "game/buildings/MaterialsPriceAuthoring.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "game/game_data/MaterialStackCollection.h"

namespace Buildings {

// An unset material gives an empty id, which `ValidateMaterialsWithLog` takes as the mark of an
// invalid line.
std::string MaterialStackAuthoring::MaterialId() const {
  const auto* asset = material.Get();
  return asset != nullptr ? asset->Id() : std::string();
}

void MaterialsPriceAuthoring::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterStruct<MaterialStackAuthoring>("MaterialStackAuthoring")
      .Field("material", &MaterialStackAuthoring::material)
      .Field("amount", &MaterialStackAuthoring::amount);
  registry.RegisterComponent<MaterialsPriceAuthoring>("MaterialsPriceAuthoring")
      .Field("materials", &MaterialsPriceAuthoring::materials)
      .Reader({}, [](MaterialsPriceAuthoring& price, const dreeve::Json&, dreeve::ReadContext&) {
        // This reader names no key of its own; it is there to derive the price from the
        // `materials` field registered before it.
        price.OnAfterDeserialize();
      });
}

// Builds a fresh collection and replaces `fullPrice`, so running it again does not add the lines
// twice.
void MaterialsPriceAuthoring::OnAfterDeserialize() {
  GameData::MaterialStackCollection merged;
  for (const MaterialStackAuthoring& line : materials) merged.Add(line.ToStack());
  fullPrice = merged.Stacks();
}

// Checks the authored lines, not `fullPrice`, and stops at the first invalid one, so at most one
// error is logged per call.
bool MaterialsPriceAuthoring::ValidateMaterialsWithLog() const {
  if (materials.empty()) {
    dreeve::Log::Error("Empty Price!", gameObject());
    return false;
  }
  for (const MaterialStackAuthoring& line : materials) {
    if (line.MaterialId().empty()) {
      dreeve::Log::Error("Invalid Price!", gameObject());
      return false;
    }
  }
  return true;
}

void MaterialsPriceAuthoring::SetPriceInEditor(
    std::span<const std::pair<TolvarGame::Balance::Halvern::MaterialObjectAsset*, int>> price) {
  materials.clear();
  for (const auto& [asset, amount] : price) materials.push_back({dreeve::Ref(asset), amount});
}

}  // namespace Buildings
