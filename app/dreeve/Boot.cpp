/*
 * Prepares the engine for a run: physics layers first, then the content catalog, then the first
 * scene. The order matters because components already wake while the scene loads, so the layers
 * have to be in place by then. Failures become one line on `err` and a false result, and
 * exceptions derived from `std::exception` raised by the catalog calls do not leave the function.
 */
#include "app/dreeve/Boot.h"

#include <filesystem>
#include <ostream>

#include "app/dreeve/Program.h"
#include "engine/content/ContentCatalog.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace dreeve::app {

bool BootContent(Engine& engine, const ProgramOptions& options, std::ostream& err) {
  ContentCatalog& catalog = engine.System<ContentCatalog>();
  const std::filesystem::path project = std::filesystem::path(options.content) / "project.json";
  // A content folder without `project.json` is accepted and skips this step; one that is present
  // but unreadable stops the boot.
  if (std::filesystem::exists(project) && !engine.System<PhysicsWorld>().LoadProjectSettings(project)) {
    err << "dreeve: cannot read the physics layers of " << project.string() << "\n";
    return false;
  }
  try {
    catalog.Open(options.content);
    const CatalogEntry* first = catalog.FirstScene();
    if (first == nullptr) {
      err << "dreeve: " << options.content << "/catalog.json names no scene\n";
      return false;
    }
    Scene* scene = catalog.LoadScene(first->key);
    Log::Info("[Boot] Loaded scene " + scene->Name());
  } catch (const ContentError& e) {
    err << "dreeve: cannot boot the content: " << e.what() << "\n";
    return false;
  } catch (const std::exception& e) {
    // A broken first scene (a component that fails while it wakes) must end the run cleanly too.
    err << "dreeve: cannot boot the content: " << e.what() << "\n";
    return false;
  }
  return true;
}

}  // namespace dreeve::app
