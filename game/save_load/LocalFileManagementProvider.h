#pragma once

#include <cstdint>
#include <string>

#include "game/save_load/IDataManagementProvider.h"

namespace SaveLoad {

/// Save files on the local file system, as UTF-8 text without a byte-order mark, through the
/// platform's file helpers: a write goes to a temporary file beside the target (its name ends in
/// ".tmp", never in ".save"), is flushed to disk and then renamed over the target, so an
/// interrupted write leaves the old file whole. Reading drops a leading byte-order mark; it takes
/// only a regular file of at most `kMaxSaveFileBytes` that lies in its own folder once links are
/// resolved, and throws std::runtime_error naming the file (and the limit) for anything else.
/// A missing file reads as empty text.
class LocalFileManagementProvider final : public IDataManagementProvider<std::string> {
 public:
  /// Largest save file read: a level of 10,000 tiles and 1,000 chests takes about 2 MiB.
  static constexpr std::uintmax_t kMaxSaveFileBytes = 64ull << 20;

  void SaveObjectIntoDataLocation(const std::string& dataPath, const std::string& obj) override;
  std::string ReadDataLocation(const std::string& dataPath) override;
};

}  // namespace SaveLoad
