#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/di/IInjectable.h"
#include "game/save_load/ISaveLoadService.h"

namespace SaveLoad {

/// Scene component that saves the progress when the application pauses or quits, once armed by
/// `Init()` (authored content arms it; the game's code never does).
class AutoSaveService : public dreeve::Component, public TolvarGames::Utils::IInjectable {
 public:
  /// Injection method; the service belongs to the global scope, which outlives every level.
  void Construct(ISaveLoadService& saveLoadService) { saveLoadService_ = &saveLoadService; }
  void Init() { canInvokeSave_ = true; }
  /// Destroys its own object if that still exists.
  void Dispose();

  bool CanInvokeSave() const { return canInvokeSave_; }

  void OnApplicationQuit() override { Save(); }
  void OnApplicationPause(bool paused) override {
    if (paused) Save();
  }

 private:
  // A failing save is logged: it must not break the engine's pause or quit notification.
  void Save();

  ISaveLoadService* saveLoadService_ = nullptr;
  bool canInvokeSave_ = false;
};

}  // namespace SaveLoad
