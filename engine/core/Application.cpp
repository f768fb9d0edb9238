#include "engine/core/Application.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace dreeve {

const std::string& Application::platform() { return Engine::Current().Info().platform; }
const std::string& Application::version() { return Engine::Current().Info().version; }
const std::string& Application::productName() { return Engine::Current().Info().productName; }
const std::string& Application::systemLanguage() { return Engine::Current().Info().systemLanguage; }
const std::string& Application::persistentDataPath() { return Engine::Current().Info().persistentDataPath; }
bool Application::isFocused() { return Engine::Current().HasFocus(); }
bool Application::isPaused() { return Engine::Current().IsPaused(); }
bool Application::isPlaying() { return !Engine::Current().Info().isEditor; }
void Application::Quit() { Engine::Current().RequestQuit(); }
void Application::OpenURL(const std::string& url) { Log::Info("[Application] OpenURL " + url); }
Event<bool>& Application::focusChanged() { return Engine::Current().FocusChanged(); }
Event<bool>& Application::pauseChanged() { return Engine::Current().PauseChanged(); }
Event<>& Application::quitting() { return Engine::Current().Quitting(); }

}  // namespace dreeve
