#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace dreeve {

enum class CatalogEntryKind {
  Template,  ///< an object tree to instantiate
  Scene,     ///< a scene to load by key
  Asset,     ///< a data asset {"type": ..., fields}
};

/// One addressable entry of `content/catalog.json`.
struct CatalogEntry {
  std::string key;
  CatalogEntryKind kind = CatalogEntryKind::Asset;
  /// Relative to the content folder, "/"-separated.
  std::string file;
  std::vector<std::string> labels;
  /// Position in the catalog (label loads follow it).
  std::size_t order = 0;

  bool HasLabel(const std::string& label) const {
    for (const auto& l : labels)
      if (l == label) return true;
    return false;
  }
};

}  // namespace dreeve
