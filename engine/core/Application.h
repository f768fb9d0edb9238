#pragma once

#include <string>

#include "engine/core/Event.h"

namespace dreeve {

/// Facts about the running program that the game reads, and the application events.
/// Values are per engine; the program sets them at start-up.
struct ApplicationInfo {
  std::string platform = "LinuxPlayer";
  std::string version = "0.1.0";
  std::string productName = "Dreeve";
  std::string systemLanguage = "English";
  std::string persistentDataPath = ".";
  bool isEditor = false;
};

class Application {
 public:
  static const std::string& platform();
  static const std::string& version();
  static const std::string& productName();
  static const std::string& systemLanguage();
  static const std::string& persistentDataPath();
  static bool isFocused();
  static bool isPaused();
  static bool isPlaying();
  /// Asks the frame loop to end; the quit event runs at the end of the current frame.
  static void Quit();
  /// Opens a web address in the system browser. Headless: written to the log only.
  static void OpenURL(const std::string& url);

  /// Raised with the new focus state, after the components' `OnApplicationFocus`.
  static Event<bool>& focusChanged();
  /// Raised with the new pause state, after the components' `OnApplicationPause`.
  static Event<bool>& pauseChanged();
  /// Raised once when the application ends, after the components' `OnApplicationQuit`.
  static Event<>& quitting();
};

}  // namespace dreeve
