#include "game/save_load/SingleFileFilter.h"

#include <filesystem>

#include "engine/core/Files.h"

namespace SaveLoad {

PersistentDataPathSingleFileFilter::PersistentDataPathSingleFileFilter()
    : folder_(dreeve::Files::PersistentDataPath().string()) {}

void SingleFileFilter::DeleteAllFiles() {
  std::filesystem::remove(GetDefaultFolder() + FILE_PATH);
}

}  // namespace SaveLoad
