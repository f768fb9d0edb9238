#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/content/ContentCatalog.h"
#include "engine/core/Engine.h"

namespace dreeve::fuzz {

/// What the content fuzz targets read from: every content type of the game registered, and a
/// content folder (under the temporary folder) whose catalog has three entries the targets
/// overwrite with their inputs: "FuzzedScene" (scenes/Fuzzed.json), "FuzzedTemplate"
/// (templates/Fuzzed.json) and "FuzzedAsset" (fuzzed/Asset.json, labelled "Fuzzed"). Made on first
/// use; the folder goes when the process exits (but for a kill).
///
/// Each input runs on an engine of its own, made and destroyed inside the input, so that what an
/// input does depends on it alone (a failure replays from its input) and nothing of an engine is
/// left for the process's exit. Opening the catalog is most of an input's cost, so the targets
/// whose files refer to nothing else take the folder without the bundled content.
class FuzzContent {
 public:
  /// The folder with a copy of the bundled content beside the three entries, for files that refer
  /// to other content by key (scenes, templates, balance records).
  static FuzzContent& WithBundledContent();
  /// The folder with the three entries alone.
  static FuzzContent& Alone();

  const std::filesystem::path& Folder() const { return folder_; }

  /// The catalog of `engine` (the current one), opened on the folder; the engine's persistent data
  /// folder is set to the folder's "data".
  ContentCatalog& Open(Engine& engine) const;

  /// Replaces the file at `relative` (inside the folder) with the input.
  void Write(const std::string& relative, const std::uint8_t* data, std::size_t size) const;

 private:
  explicit FuzzContent(bool bundled);
  ~FuzzContent();

  std::filesystem::path folder_;
};

}  // namespace dreeve::fuzz
