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
  // The entry itself: a link counts as there, wherever it leads (the read then judges it).
  const auto status = std::filesystem::symlink_status(dataPath, ec);
  const bool exists = std::filesystem::exists(status);
  if (ec && status.type() != std::filesystem::file_type::not_found)
    throw std::runtime_error("[SaveLoad] Cannot reach '" + dataPath + "': " + ec.message());
  if (!exists) return {};
  std::string error;
  const std::filesystem::path file(dataPath);
  // A save is a file of its own folder: a link that leads elsewhere is not followed.
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  auto text = dreeve::Files::ReadAllText(file, &error, {kMaxSaveFileBytes, folder});
  if (!text) throw std::runtime_error("[SaveLoad] Cannot read '" + dataPath + "': " + error);
  return std::move(*text);
}

}  // namespace SaveLoad
