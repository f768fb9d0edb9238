#pragma once

#include <string>

#include "engine/core/Lifetime.h"
#include "engine/core/Object.h"
#include "engine/sdk/SdkTextMap.h"

namespace dreeve {

/// Receives the attribution SDK's conversion-data callbacks. Registered at the SDK's
/// initialisation; the SDK calls it on the main thread, and only while the listener lives.
class IConversionDataListener {
 public:
  virtual ~IConversionDataListener() = default;
  virtual void OnConversionDataReceived(const std::string& conversionData) = 0;
  virtual void OnConversionDataFailed(const std::string& error) = 0;
  virtual void OnAppOpenAttributionReceived(const std::string& attributionData) = 0;
  virtual void OnAppOpenAttributionFailed(const std::string& error) = 0;
};

/// The attribution SDK: told who the player is and given the game's events. Main thread only.
/// Kept across frames as `Ref<IAttributionSdk>` (a global service).
class IAttributionSdk : public virtual LifetimeOwner {
 public:
  virtual ~IAttributionSdk() = default;

  /// Turns the SDK's own debug logging on or off.
  virtual void SetDebug(bool enabled) = 0;
  /// The customer user id the SDK reports with its data.
  virtual void SetCustomerUserId(const std::string& userId) = 0;
  /// Initialises the SDK with the developer key and the app id (empty on Android). `listener`
  /// (may be empty) is an engine object, a component, held by handle: once it is destroyed it
  /// receives nothing.
  virtual void Initialize(const std::string& devKey, const std::string& appId,
                          Ref<IConversionDataListener> listener) = 0;
  /// Starts the SDK's reporting.
  virtual void Start() = 0;
  /// Sends an in-app event with its values (copied).
  virtual void SendInAppEvent(const std::string& eventName, const SdkTextMap& values) = 0;
  /// Writes a line to the SDK's own log.
  virtual void WriteLog(const std::string& line) = 0;
  /// The members of callback text (a JSON object) as text; empty for text that is not one.
  virtual SdkTextMap ParseCallbackText(const std::string& text) = 0;
};

}  // namespace dreeve
