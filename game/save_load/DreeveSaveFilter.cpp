#include "game/save_load/DreeveSaveFilter.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "game/save_load/KeepAsUnreadable.h"

namespace SaveLoad {

namespace {
constexpr std::size_t kMaxFileNameBytes = 255;

bool Forbidden(unsigned char c) {
  if (c < 0x20 || c == 0x7F) return true;
  switch (c) {
    case '/':
    case '\\':
    case ':':
    case '*':
    case '?':
    case '"':
    case '<':
    case '>':
    case '|':
      return true;
    default:
      return false;
  }
}
std::string KindOf(std::filesystem::file_type type) {
  switch (type) {
    case std::filesystem::file_type::directory:
      return "a folder";
    case std::filesystem::file_type::fifo:
      return "a FIFO";
    case std::filesystem::file_type::character:
      return "a character device";
    case std::filesystem::file_type::block:
      return "a block device";
    case std::filesystem::file_type::socket:
      return "a socket";
    case std::filesystem::file_type::not_found:
      return "a link that leads nowhere";
    default:
      return "something else";
  }
}
}  // namespace

DreeveSaveFilter::DreeveSaveFilter() : folder_(dreeve::Files::PersistentDataPath().string()) {}

std::string DreeveSaveFilter::FileNameFor(const IStateObjectData& record) {
  const auto* scene = dynamic_cast<const ISceneData*>(&record);
  if (scene == nullptr) return std::string(DEFAULT_SAVE_FILE) + EXTENSION;
  const std::string& sceneName = scene->SceneName();
  for (unsigned char c : sceneName)
    if (Forbidden(c))
      throw std::invalid_argument("[SaveLoad] Scene name '" + sceneName + "' of record '" + record.Id() +
                                  "' is not a valid file name");
  std::string name = std::string(LEVEL_SAVE_FILE) + "_" + sceneName + EXTENSION;
  if (name.size() > kMaxFileNameBytes)
    throw std::invalid_argument("[SaveLoad] Scene name of record '" + record.Id() + "' is too long for a file name");
  return name;
}

std::string DreeveSaveFilter::GetFilePathFor(const IStateObjectData& record) const {
  return GetDefaultFolder() + FileNameFor(record);
}

std::vector<std::string> DreeveSaveFilter::GetAllFilesToRead() const {
  return List(true);
}

std::vector<std::string> DreeveSaveFilter::List(bool warn) const {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  if (!fs::exists(folder_)) return {};
  for (const auto& entry : fs::directory_iterator(folder_)) {  // an unlistable folder throws
    const std::string name = entry.path().filename().string();
    if (!name.ends_with(EXTENSION)) continue;
    std::error_code ec;
    const fs::file_type type = entry.status(ec).type();
    // What is no regular file holds no progress (a FIFO would even block the read): it is left
    // where it is, and said so, since the next save of that name cannot be written over a folder.
    if (type != fs::file_type::regular) {
      if (warn)
        dreeve::Log::Warning("[SaveLoad] '" + entry.path().string() + "' is " + KindOf(type) +
                             ", not a regular file; it is not read");
      continue;
    }
    names.push_back(name);
  }
  // The file system lists in no defined order; the first file read decides between two records
  // with one id, so the order is fixed here.
  std::sort(names.begin(), names.end());
  std::vector<std::string> paths;
  paths.reserve(names.size());
  for (const auto& n : names) paths.push_back(GetDefaultFolder() + n);
  return paths;
}

void DreeveSaveFilter::DeleteAllFiles() {
  // A reset follows one unreadable file, which may be a single damaged byte or a record of another
  // build: the player's files are set aside, not destroyed, so that nothing is lost for good.
  for (const auto& path : List(false)) (void)KeepAsUnreadable(path);  // a failure throws
}

}  // namespace SaveLoad
