#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"

namespace dreeve::bench {

/// The bundled game as a player starts it (the Boot scene, the global scope, the consent given),
/// on a data folder of its own under the temporary folder, run to gameplay and 30 frames on (the
/// HUD and the pools). The folder is removed with the game, after the engine.
class BundledGame {
 public:
  /// `content` holds catalog.json; `folderName` names the data folder.
  BundledGame(const std::filesystem::path& content, const std::string& folderName);
  ~BundledGame();
  BundledGame(const BundledGame&) = delete;
  BundledGame& operator=(const BundledGame&) = delete;

  /// One frame at 60 Hz.
  void Tick() { engine->Tick(1.f / 60.f); }

  std::filesystem::path data;
  std::unique_ptr<Engine> engine;
};

}  // namespace dreeve::bench
