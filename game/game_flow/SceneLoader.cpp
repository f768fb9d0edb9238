#include "game/game_flow/SceneLoader.h"

#include <utility>

#include "engine/content/ContentCatalog.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/tasks/Scheduler.h"

namespace GameFlow {
namespace {

/// Reports the fraction once per frame, up to the update step of the frame after the load ended.
dreeve::Task<> ReportProgress(dreeve::AsyncOperation<dreeve::Scene*> operation,
                              std::function<void(float)> progressCallback) {
  while (!operation.IsDone()) {
    progressCallback(operation.PercentComplete());
    co_await dreeve::NextFrame();
  }
}

}  // namespace

void SceneLoader::Load(const std::string& sceneName, std::function<void()> onSceneLoaded,
                       std::function<void(float)> progressCallback, bool force) {
  if (!force && GetActiveSceneName() == sceneName) {
    if (onSceneLoaded) onSceneLoaded();
    return;
  }
  LoadSceneAsync(sceneName, std::move(onSceneLoaded), std::move(progressCallback)).Forget();
}

std::string SceneLoader::GetActiveSceneName() const {
  return dreeve::Engine::Current().ActiveScene().Name();
}

dreeve::Task<> SceneLoader::LoadSceneAsync(std::string sceneName, std::function<void()> onSceneLoaded,
                                           std::function<void(float)> progressCallback) {
  // The catalog has one queue in start order; a load priority has nothing to act on.
  auto operation = dreeve::ContentCatalog::Current().LoadSceneAsync(sceneName);
  if (progressCallback) ReportProgress(operation, progressCallback).Forget();
  // Waiting on the operation itself resumes inside its completion, at the end of the frame in
  // which the scene activated, so the callback runs before the scene's components start.
  try {
    co_await operation;
  } catch (const dreeve::OperationCanceledException&) {
    throw;  // the engine is going down: nothing to call back
  } catch (...) {
    // The catalog has logged the failure; the caller is told the load is over all the same.
  }
  if (operation.Status() == dreeve::AsyncOperationStatus::Succeeded)
    dreeve::Engine::Current().System<dreeve::NavMeshSystem>().BuildNavMesh();
  if (progressCallback) progressCallback(operation.PercentComplete());
  if (onSceneLoaded) onSceneLoaded();
}

}  // namespace GameFlow
