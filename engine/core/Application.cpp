/*
 * Forwards application queries, the quit request and the lifecycle events to whichever engine is
 * current at the moment of the call. No state is kept here, so these calls need a current engine,
 * and their results follow it if it changes.
 */
#include "engine/core/Application.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace dreeve {

const std::string& Application::platform() { return Engine::Current().Info().platform; }
const std::string& Application::version() { return Engine::Current().Info().version; }
const std::string& Application::productName() { return Engine::Current().Info().productName; }
const std::string& Application::systemLanguage() { return Engine::Current().Info().systemLanguage; }
const std::string& Application::persistentDataPath() { return Engine::Current().Info().persistentDataPath; }
const std::string& Application::deviceUniqueIdentifier() { return Engine::Current().Info().deviceUniqueIdentifier; }
bool Application::isDebugBuild() { return Engine::Current().Info().isDebugBuild; }
bool Application::RequestAdvertisingIdentifierAsync(ApplicationInfo::AdvertisingIdentifierCallback callback) {
  const auto& request = Engine::Current().Info().requestAdvertisingIdentifier;
  // The platform hook is optional: when it is empty the result is false and the callback is
  // dropped without being called.
  return request ? request(std::move(callback)) : false;
}
bool Application::isFocused() { return Engine::Current().HasFocus(); }
bool Application::isPaused() { return Engine::Current().IsPaused(); }
// Depends only on the editor flag, so it stays true while the game is paused or unfocused.
bool Application::isPlaying() { return !Engine::Current().Info().isEditor; }
void Application::Quit() { Engine::Current().RequestQuit(); }
void Application::OpenURL(const std::string& url) { Log::Info("[Application] OpenURL " + url); }
// Returned by reference, so handlers attach to the event of the engine that is current now.
Event<bool>& Application::focusChanged() { return Engine::Current().FocusChanged(); }
Event<bool>& Application::pauseChanged() { return Engine::Current().PauseChanged(); }
Event<>& Application::quitting() { return Engine::Current().Quitting(); }

}  // namespace dreeve
