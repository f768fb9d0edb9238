#pragma once

#include <memory>
#include <string>

#include "engine/content/Asset.h"
#include "engine/content/ReadContext.h"

namespace dreeve {

/// A loaded object template: the authored object tree of one catalog entry of kind "template".
/// Instantiate it through `ContentCatalog`; every instance is built afresh from the tree, so its
/// references inside the tree point into that instance. The catalog owns it; it was checked
/// when loaded (a dry build), so instantiating it does not meet content errors.
class Template final : public Asset {
 public:
  /// The root object's JSON.
  const Json& Root() const { return *root_; }
  /// The file it came from (relative to the content folder).
  const std::string& File() const { return file_; }

 private:
  friend class ContentCatalog;
  std::shared_ptr<const Json> root_;
  std::string file_;
};

}  // namespace dreeve
