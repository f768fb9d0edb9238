/*
 * Starts the whole game without a player and ticks it into gameplay, so a benchmark measures a
 * running scene. The constructor does all the work, and the destructor undoes it.
 */
#include "bench/support/BundledGame.h"

#include "app/dreeve/GameStatus.h"
#include "engine/content/ContentCatalog.h"
#include "engine/core/Preferences.h"
#include "engine/physics/PhysicsWorld.h"

namespace dreeve::bench {

BundledGame::BundledGame(const std::filesystem::path& content, const std::string& folderName)
    : data(std::filesystem::temp_directory_path() / folderName) {
  // A run that was cut short may have left its saves here, and they would change the start-up.
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  engine = std::make_unique<Engine>();
  engine->Info().persistentDataPath = data.string();
  Preferences::SetInt("PrivacyPolicyAcepted", 1);
  engine->System<PhysicsWorld>().LoadProjectSettings(content / "project.json");
  auto& catalog = engine->System<ContentCatalog>();
  catalog.Open(content);
  catalog.LoadScene(catalog.FirstScene()->key);
  // A start-up that never reaches gameplay is left to the caller to find out.
  for (int frames = 0; frames < 6000 && !app::ReadGameStatus().InGameplay(); ++frames) Tick();
  // These run even when the loop above gave up after 6000 ticks, 100 seconds of game time.
  for (int i = 0; i < 30; ++i) Tick();
}

BundledGame::~BundledGame() {
  engine.reset();
  std::filesystem::remove_all(data);
}

}  // namespace dreeve::bench
