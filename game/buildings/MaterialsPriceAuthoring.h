#pragma once

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/buildings/IMaterialsPriceComponent.h"
#include "game/game_data/MaterialObject.h"

namespace dreeve {
class TypeRegistry;
}

namespace Buildings {

/// One authored price line: a material and an amount.
struct MaterialStackAuthoring {
  dreeve::Ref<TolvarGame::Balance::Halvern::MaterialObjectAsset> material;
  int amount = 1;

  /// The material's id, or the empty text without a material.
  std::string MaterialId() const;
  int Amount() const { return amount; }
  GameData::MaterialStack ToStack() const { return {MaterialId(), amount}; }
};

/// A price authored on an object (a closed tile's): lines of one material merge by summing, lines
/// without a material merge under the empty id. `FullPrice` is rebuilt when the component's content
/// has been read, and by `OnAfterDeserialize` for one made in code.
class MaterialsPriceAuthoring : public dreeve::Component, public IRequireMaterials, public IMaterialsPriceComponent {
 public:
  std::vector<MaterialStackAuthoring> materials;

  const std::vector<GameData::MaterialStack>& FullPrice() const override { return fullPrice; }
  /// Rebuilds `FullPrice` from `materials`.
  void OnAfterDeserialize();
  /// False, with the error "Empty Price!" or "Invalid Price!" logged with the object, when the
  /// list is empty or a line has no material.
  bool ValidateMaterialsWithLog() const;
  /// Authoring: replaces the lines by one per pair.
  void SetPriceInEditor(std::span<const std::pair<TolvarGame::Balance::Halvern::MaterialObjectAsset*, int>> price);

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);

 private:
  std::vector<GameData::MaterialStack> fullPrice;
};

}  // namespace Buildings
