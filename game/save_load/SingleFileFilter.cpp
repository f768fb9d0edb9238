#include "game/save_load/SingleFileFilter.h"

#include <filesystem>

#include "engine/core/Files.h"
#include "game/save_load/KeepAsUnreadable.h"

namespace SaveLoad {

PersistentDataPathSingleFileFilter::PersistentDataPathSingleFileFilter()
    : folder_(dreeve::Files::PersistentDataPath().string()) {}

void SingleFileFilter::DeleteAllFiles() {
  const std::string path = GetDefaultFolder() + FILE_PATH;
  if (std::filesystem::exists(path)) (void)KeepAsUnreadable(path);
}

}  // namespace SaveLoad
