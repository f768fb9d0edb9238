#pragma once

#include <functional>
#include <string>

#include "engine/core/Event.h"

namespace dreeve {

/// Facts about the running program that the game reads, and the application events.
/// Values are per engine; the program sets them at start-up.
struct ApplicationInfo {
  /// Answer of the platform's advertising-identifier request: (identifier, tracking enabled,
  /// error message).
  using AdvertisingIdentifierCallback = std::function<void(std::string, bool, std::string)>;

  std::string platform = "LinuxPlayer";
  std::string version = "0.1.0";
  std::string productName = "Dreeve";
  std::string systemLanguage = "English";
  std::string persistentDataPath = ".";
  /// The device's unique identifier as the platform reports it; empty where it reports none.
  std::string deviceUniqueIdentifier;
  bool isEditor = false;
  /// A development build: diagnostics may be more verbose (the analytics back end gets indented
  /// JSON). Set in builds without NDEBUG; tests and the program may change it.
#ifdef NDEBUG
  bool isDebugBuild = false;
#else
  bool isDebugBuild = true;
#endif
  /// The platform's asynchronous advertising-identifier request: starts the request and returns
  /// true, or returns false when the platform does not support it. Empty (this headless build):
  /// not supported. Tests may install one that answers later.
  std::function<bool(AdvertisingIdentifierCallback)> requestAdvertisingIdentifier;
};

class Application {
 public:
  static const std::string& platform();
  static const std::string& version();
  static const std::string& productName();
  static const std::string& systemLanguage();
  static const std::string& persistentDataPath();
  static const std::string& deviceUniqueIdentifier();
  /// True in a development build (see `ApplicationInfo::isDebugBuild`).
  static bool isDebugBuild();
  /// Asks the platform for the advertising identifier; `callback` runs once with the answer
  /// (on the main thread, later). Returns false, and never calls `callback`, when the platform
  /// does not support the request.
  static bool RequestAdvertisingIdentifierAsync(ApplicationInfo::AdvertisingIdentifierCallback callback);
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
