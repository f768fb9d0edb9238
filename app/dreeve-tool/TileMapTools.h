#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace DreeveTool {

/// `dreeve-tool validate-tiles <content> [scene...]`: loads each named scene (by catalog key;
/// without names, every scene of the catalog that holds a tile map editor) and runs the
/// validation of every tile map editor in it. Writes one line per finding ("<file>: <object
/// path>: <message>"), then each map's summary line and a closing count. Returns 0 when every map
/// is valid, 1 with findings, 2 when the content cannot be loaded (the error on `err`).
int ValidateTiles(const std::filesystem::path& contentFolder, const std::vector<std::string>& scenes, std::ostream& out,
                  std::ostream& err);

/// `dreeve-tool bake <content> <scene> [--check]`: loads the scene, runs its scene bake (every
/// bakeable component of its active objects, the tile maps' bake and validation among them) and
/// writes the baked scene back to its file in the content format. With `check` the file is left
/// alone: returns 1 when its content differs from its bake, 0 when it is baked. Returns 2 when the
/// content cannot be loaded or written.
int BakeScene(const std::filesystem::path& contentFolder, const std::string& scene, bool check, std::ostream& out,
              std::ostream& err);

}  // namespace DreeveTool
