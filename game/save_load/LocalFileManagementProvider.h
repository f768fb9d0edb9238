#pragma once

#include <string>

#include "game/save_load/IDataManagementProvider.h"

namespace SaveLoad {

/// Save files on the local file system, as UTF-8 text without a byte-order mark, through the
/// platform's file helpers: a write goes to a temporary file beside the target (its name ends in
/// ".tmp", never in ".save"), is flushed to disk and then renamed over the target, so an
/// interrupted write leaves the old file whole. Reading drops a leading byte-order mark.
class LocalFileManagementProvider final : public IDataManagementProvider<std::string> {
 public:
  void SaveObjectIntoDataLocation(const std::string& dataPath, const std::string& obj) override;
  std::string ReadDataLocation(const std::string& dataPath) override;
};

}  // namespace SaveLoad
