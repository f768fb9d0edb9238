#pragma once

#include "engine/tasks/Task.h"
#include "game/save_load/ILoadPriority.h"

namespace SaveLoad {

/// Writes every registered owner's record into the save files and hands the saved records back.
class ISaveLoadService {
 public:
  virtual ~ISaveLoadService() = default;
  /// Writes one file per group of records. A file that cannot be written keeps its previous
  /// content; the others are still written, and then one exception names every file that failed.
  virtual void SaveProgress() = 0;
  /// Reads every save file (at once, on the caller's frame), then hands each owner its record.
  /// `priority` may be null. An unreadable file resets the progress and the load goes on.
  virtual dreeve::Task<> LoadProgressAsync(const ILoadPriority* priority) = 0;
  /// Takes every save file out of the game's reach (the file filter's `DeleteAllFiles`: the game
  /// keeps each as "<name>.unreadable").
  virtual void DeleteProgress() = 0;
};

}  // namespace SaveLoad
