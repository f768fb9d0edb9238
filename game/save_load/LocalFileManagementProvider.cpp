#include "game/save_load/LocalFileManagementProvider.h"

#include <filesystem>
#include <stdexcept>

#include "engine/core/Files.h"

namespace SaveLoad {

void LocalFileManagementProvider::SaveObjectIntoDataLocation(const std::string& dataPath, const std::string& obj) {
  std::string error;
  if (!dreeve::Files::WriteAllTextAtomic(dataPath, obj, &error))
    throw std::runtime_error("[SaveLoad] Cannot write '" + dataPath + "': " + error);
}

std::string LocalFileManagementProvider::ReadDataLocation(const std::string& dataPath) {
  std::error_code ec;
  const bool exists = std::filesystem::exists(dataPath, ec);
  if (ec) throw std::runtime_error("[SaveLoad] Cannot reach '" + dataPath + "': " + ec.message());
  if (!exists) return {};
  std::string error;
  auto text = dreeve::Files::ReadAllText(dataPath, &error);
  if (!text) throw std::runtime_error("[SaveLoad] Cannot read '" + dataPath + "': " + error);
  return std::move(*text);
}

}  // namespace SaveLoad
