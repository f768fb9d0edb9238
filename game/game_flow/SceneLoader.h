#pragma once

#include <functional>
#include <string>

#include "engine/tasks/Task.h"
#include "game/contracts/ISceneLoader.h"

namespace GameFlow {

/// Loads scenes through the content catalog of the current engine, in single mode: every loaded
/// scene but the one kept across loads is replaced. Keeps no state between loads; two loads asked
/// for at once both run. Main thread only.
class SceneLoader final : public ISceneLoader {
 public:
  /// See `ISceneLoader::Load`. The new scene's navigation mesh is built before `onSceneLoaded`
  /// runs. A failed load (unknown key, bad scene) is logged by the catalog and still reports the
  /// final fraction and calls `onSceneLoaded`; an engine shutting down mid-load calls nothing. A
  /// callback that throws ends the load's routine with the error logged.
  void Load(const std::string& sceneName, std::function<void()> onSceneLoaded = {},
            std::function<void(float)> progressCallback = {}, bool force = false) override;

  /// The name (content key) of the current engine's active scene.
  std::string GetActiveSceneName() const override;

 private:
  static dreeve::Task<> LoadSceneAsync(std::string sceneName, std::function<void()> onSceneLoaded,
                                       std::function<void(float)> progressCallback);
};

}  // namespace GameFlow
