/*
 * Validates the tile maps of scenes and bakes single scenes, both on a headless engine built for
 * the one command. Each command opens the catalog, loads a scene through it, and then finds the
 * components to run by searching the active scene, so loading has to come before the search. The
 * components report through the log, which a capture turns into output lines and a count of
 * errors. Failures to load or write travel as exceptions to the command's own catch, which prints
 * them and returns 2.
 */
#include "app/dreeve-tool/TileMapTools.h"

#include <exception>
#include <ostream>

#include "engine/content/ContentCatalog.h"
#include "engine/content/SceneWriter.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/foundation/components/IBakable.h"
#include "game/foundation/components/SceneObjectUtils.h"
#include "game/tiles/TileMapEditor.h"

namespace DreeveTool {

namespace {

/// The engine a tool command runs on: silent console, the content's catalog and layers.
struct ToolEngine {
  explicit ToolEngine(const std::filesystem::path& contentFolder) {
    dreeve::Log::SetConsoleEnabled(false);
    catalog.Open(contentFolder);
    const auto project = contentFolder / "project.json";
    // The settings file is optional: a missing one is skipped, while one that exists but fails to
    // load ends the command with 2.
    if (std::filesystem::exists(project) && !engine.System<dreeve::PhysicsWorld>().LoadProjectSettings(project))
      throw std::runtime_error(project.string() + ": the project settings cannot be read");
  }
  dreeve::Engine engine;
  // Initialised from engine, so it must stay declared after it; both are ready before the
  // constructor body opens the catalog.
  dreeve::ContentCatalog& catalog = engine.System<dreeve::ContentCatalog>();
};

// A key that exists but names another kind of entry is refused just like an unknown one, so
// callers can load the result as a scene.
const dreeve::CatalogEntry& SceneEntry(dreeve::ContentCatalog& catalog, const std::string& key) {
  const dreeve::CatalogEntry* entry = catalog.FindEntry(key);
  if (entry == nullptr || entry->kind != dreeve::CatalogEntryKind::Scene)
    throw std::runtime_error("catalog.json: no scene '" + key + "'");
  return *entry;
}

std::vector<TolvarGames::TileMapSystem::TileMapEditor*> Editors() {
  std::vector<TolvarGames::TileMapSystem::TileMapEditor*> editors;
  Foundation::SceneObjectUtils::FindAllComponentsInActiveScene(editors, true);
  return editors;
}

}  // namespace

int ValidateTiles(const std::filesystem::path& contentFolder, const std::vector<std::string>& scenes, std::ostream& out,
                  std::ostream& err) {
  int maps = 0, findings = 0, checked = 0;
  try {
    ToolEngine tool(contentFolder);
    std::vector<std::string> keys = scenes;
    // Without keys, a scene is chosen when its serialised JSON contains the quoted type name,
    // which spares loading scenes that have no tile map.
    if (keys.empty())
      for (const dreeve::CatalogEntry& entry : tool.catalog.Entries())
        if (entry.kind == dreeve::CatalogEntryKind::Scene &&
            tool.catalog.LoadJson(entry.key).dump().find("\"TileMapEditor\"") != std::string::npos)
          keys.push_back(entry.key);
    for (const std::string& key : keys) {
      const dreeve::CatalogEntry& entry = SceneEntry(tool.catalog, key);
      tool.catalog.LoadScene(key);
      ++checked;
      for (auto* editor : Editors()) {
        ++maps;
        // A fresh capture for each editor, opened after the scene has loaded, so load messages and
        // other editors' lines are not counted as its findings.
        dreeve::LogCapture log;
        editor->Validate();
        for (const dreeve::LogEntry& line : log.Entries()) {
          // Every captured line is printed, but only errors count, and those starting with
          // "[TileMap]" are left out. Two plain errors and one "[TileMap]" error print three lines
          // and add 2 to findings.
          if (line.level == dreeve::LogLevel::Error && line.message.rfind("[TileMap]", 0) != 0) ++findings;
          out << entry.file << ": " << line.contextPath << ": " << line.message << "\n";
        }
      }
    }
  } catch (const std::exception& e) {
    err << e.what() << "\n";
    return 2;
  }
  out << "Tile maps: " << maps << " in " << checked << " scenes checked, " << findings << " findings.\n";
  return findings == 0 ? 0 : 1;
}

int BakeScene(const std::filesystem::path& contentFolder, const std::string& scene, bool check, std::ostream& out,
              std::ostream& err) {
  try {
    ToolEngine tool(contentFolder);
    const dreeve::CatalogEntry& entry = SceneEntry(tool.catalog, scene);
    const std::filesystem::path file = tool.catalog.Folder() / entry.file;
    std::string readError;
    const auto text = dreeve::Files::ReadAllText(file, &readError);
    if (!text) throw std::runtime_error(readError);
    const dreeve::OrderedJson document = dreeve::OrderedJson::parse(*text);
    dreeve::Scene* loaded = tool.catalog.LoadScene(scene);
    dreeve::SceneWriter writer(dreeve::TypeRegistry::Global(), tool.catalog);
    // Pairs the scene with its source document while the two still match, so it has to come before
    // the bake changes the components.
    writer.Remember(*loaded, document);

    // Errors during the bake neither stop the write nor change the exit code: they only add "(with
    // findings)" to the last line.
    int errors = 0;
    {
      dreeve::LogCapture log;
      std::vector<Foundation::IBakable*> bakables;
      Foundation::SceneObjectUtils::FindAllComponentsInActiveScene(bakables, false);
      for (Foundation::IBakable* bakable : bakables) bakable->Bake();
      for (const dreeve::LogEntry& line : log.Entries()) {
        if (line.level == dreeve::LogLevel::Error) ++errors;
        out << entry.file << ": " << line.contextPath << ": " << line.message << "\n";
      }
    }
    const dreeve::OrderedJson baked = writer.Write(*loaded, entry.file);
    if (check) {
      // Both sides are parsed JSON, so spacing and line breaks in the file cannot make it differ.
      const bool same = dreeve::SceneWriter::SameContent(document, baked);
      out << entry.file << (same ? ": baked\n" : ": differs from its bake\n");
      return same ? 0 : 1;
    }
    std::string writeError;
    if (!dreeve::Files::WriteAllTextAtomic(file, dreeve::SceneWriter::Format(baked), &writeError))
      throw std::runtime_error(writeError);
    out << entry.file << ": written" << (errors > 0 ? " (with findings)" : "") << "\n";
    return 0;
  } catch (const std::exception& e) {
    err << e.what() << "\n";
    return 2;
  }
}

}  // namespace DreeveTool
