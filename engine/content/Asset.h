#pragma once

#include <string>

#include "engine/core/Object.h"

namespace dreeve {

/// Base of every loaded asset: data assets (balance records, command assets, weapons, state
/// machines, sound containers, ...), templates and any asset type a system registers.
///
/// The catalog owns every asset it loaded; game code holds a `Ref<T>` (which reads empty once the
/// asset is released) or a raw pointer for the current call. A data asset type derives from
/// `Asset`, is default-constructible and is registered with `TypeRegistry::RegisterAsset`; its
/// fields are then read from the asset's JSON file (see TypeRegistry.h).
class Asset : public Object {
 public:
  Asset() = default;
  ~Asset() override = default;

  /// The catalog key the asset was loaded under (empty for an asset made in code).
  const std::string& name() const { return key_; }
  const std::string& Key() const { return key_; }
  /// The registered type name the asset was made from ("WeaponData"); empty if made in code.
  const std::string& TypeName() const { return typeName_; }

 private:
  friend class ContentCatalog;
  friend class ContentLoader;
  std::string key_;
  std::string typeName_;
};

}  // namespace dreeve
