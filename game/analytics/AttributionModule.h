#pragma once

#include <memory>
#include <string>

#include "engine/sdk/IAttributionSdk.h"
#include "game/analytics/AnalyticModuleComponent.h"

namespace dreeve {
class TypeRegistry;
}

namespace TolvarGames::Analytics {

/// The analytics module that hands the game's events to the attribution SDK and registers the
/// player's user id with it (content type "AttributionModule", base "AnalyticModuleComponent").
/// It is also the SDK's conversion-data listener when `getConversionData` is set: each callback
/// writes one line to the SDK's log, and the two "received" ones have the SDK parse the text
/// (the result is not used). Injected (`Construct`) with the SDK, a global service it holds by
/// handle: once the SDK is gone the module passes nothing on. Main thread only.
class AttributionModule : public AnalyticModuleComponent, public dreeve::IConversionDataListener {
 public:
  /// Authored.
  bool isDebug = false;
  std::string devKey;
  std::string appID;
  bool getConversionData = false;

  void Construct(dreeve::IAttributionSdk& attributionSdk);

  /// Completes before it returns: sets the SDK's debug flag, its customer user id (the profile's
  /// user id), initialises it with `devKey`, `appID` and this module as listener only when
  /// `getConversionData` is set, starts it and becomes initialised. Does not guard against a
  /// second call. Fails with `std::logic_error` when the module was not injected.
  dreeve::Task<> Initialize(IPlayerProfile& playerProfile) override;
  /// Forwards the event unchanged (name and the same parameters, header included) to the SDK.
  void SendCustomEvent(const std::string& eventName, std::shared_ptr<EventParameters> parameters) override;

  void OnConversionDataReceived(const std::string& conversionData) override;
  void OnConversionDataFailed(const std::string& error) override;
  void OnAppOpenAttributionReceived(const std::string& attributionData) override;
  void OnAppOpenAttributionFailed(const std::string& error) override;

  /// Events received through `SendCustomEvent`.
  int ReceivedEventCount() const { return receivedEventCount; }

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);

 private:
  dreeve::Ref<dreeve::IAttributionSdk> sdk;
  int receivedEventCount = 0;
};

}  // namespace TolvarGames::Analytics
