#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "engine/core/Log.h"

namespace dreeve::fuzz {

/// A fresh data folder under the temporary folder, for the fuzz targets of the data folder's
/// files; each input runs on an engine of its own whose persistent data folder it is. Made on
/// first use; the folder goes when the process exits (but for a kill). scripts/fuzz points the
/// temporary folder at memory where it can, so that the writes of a reset cost no disk flush.
class FuzzDataFolder {
 public:
  static FuzzDataFolder& Get() {
    static FuzzDataFolder folder;
    return folder;
  }
  const std::filesystem::path& Path() const { return path_; }

  /// Replaces the file `name` of the folder with the input.
  void Write(const std::string& name, const std::uint8_t* data, std::size_t size) const {
    std::error_code ec;
    std::filesystem::remove(path_ / name, ec);
    std::ofstream(path_ / name, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  /// The whole file `name` of the folder ("" when it is missing).
  std::string Read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  FuzzDataFolder() {
    Log::SetConsoleEnabled(false);  // a bad input is logged as it is meant to be: nobody reads it here
    path_ = std::filesystem::temp_directory_path() / ("dreeve-fuzz-data-" + std::to_string(::getpid()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~FuzzDataFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }

  std::filesystem::path path_;
};

}  // namespace dreeve::fuzz
