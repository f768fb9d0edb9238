#include "game/save_load/KeepAsUnreadable.h"

#include <filesystem>

#include "engine/core/Log.h"

namespace SaveLoad {

std::string KeepAsUnreadable(const std::string& path) {
  const std::string kept = path + UNREADABLE_SUFFIX;
  std::filesystem::rename(path, kept);  // replaces the copy of the reset before
  dreeve::Log::Warning("[SaveLoad] The reset kept '" + path + "' as '" + kept + "'");
  return kept;
}

}  // namespace SaveLoad
