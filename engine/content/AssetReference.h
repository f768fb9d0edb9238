#pragma once

#include <string>
#include <utility>

namespace dreeve {

/// An authored reference to a catalog entry that is not loaded with its owner: the key of a
/// template, scene or asset, written `{"asset": "Prefab_Chest"}` in content. Load or instantiate
/// it through `ContentCatalog` when needed. The loader checks that the key exists in the catalog,
/// so a dangling key stops the load of the file that holds it.
struct AssetReference {
  AssetReference() = default;
  explicit AssetReference(std::string key) : key(std::move(key)) {}

  std::string key;

  /// True when a key is set (the loader has checked that it names a catalog entry).
  bool RuntimeKeyIsValid() const { return !key.empty(); }
  bool operator==(const AssetReference&) const = default;
};

}  // namespace dreeve
