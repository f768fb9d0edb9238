/*
 * Lays out a content folder once per process and variant, then lets inputs overwrite its files and
 * open engines on it. The constructor registers the types and writes a catalog with the three
 * fuzzed entries; after that, an input calls Write before Open, so that the catalog finds the new
 * bytes on disk.
 */
#include "tests/fuzz/FuzzContent.h"

#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/content/Registries.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/di/InjectionRegistry.h"
#include "game/game_flow/GameFlowRegistration.h"

namespace dreeve::fuzz {

FuzzContent& FuzzContent::WithBundledContent() {
  static FuzzContent content(true);
  return content;
}

FuzzContent& FuzzContent::Alone() {
  static FuzzContent content(false);
  return content;
}

FuzzContent::FuzzContent(bool bundled) {
  namespace fs = std::filesystem;
  Log::SetConsoleEnabled(false);  // a bad input is logged as it is meant to be: nobody reads it here
  Registries registries(TypeRegistry::Global(), &InjectionRegistry::Global());
  GameFlow::RegisterGameFlow(registries);

  folder_ = fs::temp_directory_path() /
            ("dreeve-fuzz-" + std::string(bundled ? "content-" : "alone-") + std::to_string(::getpid()));
  // A killed process with the same id may have left this folder, and the copy below throws on
  // files that already exist.
  fs::remove_all(folder_);
  nlohmann::ordered_json catalog = {{"entries", nlohmann::ordered_json::array()}};
  if (bundled) {
    fs::copy(fs::path(DREEVE_SOURCE_DIR) / "content", folder_, fs::copy_options::recursive);
    catalog = nlohmann::ordered_json::parse(std::ifstream(folder_ / "catalog.json"));
  }
  // An ofstream creates no parent folders and fails silently without them; folders that came with
  // the copy are left as they are.
  for (const char* sub : {"scenes", "templates", "fuzzed", "data"}) fs::create_directories(folder_ / sub);
  catalog["entries"].push_back({{"key", "FuzzedScene"}, {"kind", "scene"}, {"file", "scenes/Fuzzed.json"}});
  catalog["entries"].push_back({{"key", "FuzzedTemplate"}, {"kind", "template"}, {"file", "templates/Fuzzed.json"}});
  catalog["entries"].push_back(
      {{"key", "FuzzedAsset"}, {"kind", "asset"}, {"file", "fuzzed/Asset.json"}, {"labels", {"Fuzzed"}}});
  std::ofstream(folder_ / "catalog.json", std::ios::trunc) << catalog.dump(2);
  std::ofstream(folder_ / "scenes/Fuzzed.json") << R"({"objects": []})";
  std::ofstream(folder_ / "templates/Fuzzed.json") << R"({"name": "Fuzzed"})";
  std::ofstream(folder_ / "fuzzed/Asset.json") << "{}";
}

FuzzContent::~FuzzContent() {
  // The error_code overload reports a failed removal without throwing, as an exception leaving a
  // destructor would end the process.
  std::error_code ec;
  std::filesystem::remove_all(folder_, ec);
}

ContentCatalog& FuzzContent::Open(Engine& engine) const {
  // What the loaded objects save (the profile, preferences) stays beside the content.
  engine.Info().persistentDataPath = (folder_ / "data").string();
  ContentCatalog& catalog = engine.System<ContentCatalog>();
  catalog.Open(folder_);
  return catalog;
}

void FuzzContent::Write(const std::string& relative, const std::uint8_t* data, std::size_t size) const {
  // The temporary stream closes at the end of this statement, so the bytes are written out before
  // a catalog reads them.
  std::ofstream(folder_ / relative, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace dreeve::fuzz
