#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/save_load/IHaveState.h"
#include "tests/support/TempFolder.h"

namespace SaveLoadTest {

/// A fresh folder under the system's temporary folder, removed again at the end, with helpers
/// for the save files in it.
class TempFolder {
 public:
  TempFolder() : folder_("dreeve-save") {}
  std::string Path() const { return folder_.Path().string(); }
  std::string File(const std::string& name) const { return (folder_ / name).string(); }
  // Binary mode keeps line endings as given. The temporary stream closes at the end of the
  // statement, so a read right after sees the whole text; an existing file is replaced.
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(File(name), std::ios::binary) << text;
  }
  std::string Read(const std::string& name) const { return ReadFile(File(name)); }
  bool Exists(const std::string& name) const { return std::filesystem::exists(File(name)); }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder_.Path()))
      out.push_back(e.path().filename().string());
    // Directory iteration has no specified order, so sorting lets tests compare against a fixed
    // list.
    std::sort(out.begin(), out.end());
    return out;
  }

  // A file that cannot be opened yields an empty string, just like an empty file; `Exists` tells
  // them apart.
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

 private:
  dreeve::test::TempFolder folder_;
};

inline std::string Fixture(const std::string& name) {
  return TempFolder::ReadFile(std::string(DREEVE_SOURCE_DIR) + "/tests/fixtures/save_load/" + name);
}

/// A state owner that records every call into a shared log ("Backpack:Set") and keeps what it got.
class RecordingOwner : public SaveLoad::IHaveState {
 public:
  using Factory = std::function<std::shared_ptr<SaveLoad::IStateObjectData>()>;
  RecordingOwner(std::string name, std::vector<std::string>& log, Factory make)
      : name_(std::move(name)), log_(log), make_(std::move(make)) {}

  dreeve::Task<> InitState() override {
    log_.push_back(name_ + ":Init");
    return dreeve::CompletedTask();
  }
  std::shared_ptr<SaveLoad::IStateObjectData> GetState() override {
    log_.push_back(name_ + ":Get");
    if (failGet) throw std::runtime_error("broken owner");
    return make_();
  }
  dreeve::Task<> SetStateAsync(std::shared_ptr<SaveLoad::IStateObjectData> record) override {
    log_.push_back(name_ + ":Set");
    // Kept before the throw, so a refused record still shows up in `received`.
    received.push_back(record);
    if (failSet) throw std::runtime_error("cannot adopt");
    return dreeve::CompletedTask();
  }

  bool failGet = false;
  bool failSet = false;
  std::vector<std::shared_ptr<SaveLoad::IStateObjectData>> received;

 private:
  std::string name_;
  // Held by reference: the log must outlive the owner.
  std::vector<std::string>& log_;
  Factory make_;
};

}  // namespace SaveLoadTest
