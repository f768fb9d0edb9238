#pragma once

#include <functional>
#include <string>

namespace GameFlow {

/// Loads a scene by its content key, replacing the current one (objects kept across loads stay),
/// and calls back once it is loaded and active. Main thread only.
class ISceneLoader {
 public:
  virtual ~ISceneLoader() = default;

  /// Fire-and-forget. Without `force`, loading the scene that is already active calls
  /// `onSceneLoaded` within the call and loads nothing. Otherwise the scene loads over later
  /// frames: `progressCallback` (when given) gets the completion fraction each frame and once at
  /// the end, then `onSceneLoaded` (when given) runs; it runs also after a failed load.
  virtual void Load(const std::string& sceneName, std::function<void()> onSceneLoaded = {},
                    std::function<void(float)> progressCallback = {}, bool force = false) = 0;

  /// The name of the active scene.
  virtual std::string GetActiveSceneName() const = 0;
};

}  // namespace GameFlow
