#pragma once

#include <memory>
#include <string>

#include "engine/sdk/ISocialSdk.h"
#include "game/analytics/AnalyticModuleComponent.h"

namespace dreeve {
class TypeRegistry;
}

namespace TolvarGames::Analytics {

/// The analytics module that initialises the social SDK and reports one app activation per
/// launch; it forwards no events (content type "SocialModule", base "AnalyticModuleComponent").
/// Injected (`Construct`) with the SDK, a global service it holds by handle. Main thread only.
class SocialModule : public AnalyticModuleComponent {
 public:
  static constexpr const char* INIT_FAILED_LOG = "[Social] Failed to initialise the social SDK";

  void Construct(dreeve::ISocialSdk& socialSdk);

  /// Completes before it returns; the profile is not used. When the SDK is initialised already
  /// it reports the app activation at once and stays uninitialised (which changes nothing, it
  /// forwards no events); otherwise it starts the SDK's initialisation and becomes initialised.
  /// When that ends the SDK reports the activation, or, if it failed, an info line
  /// (`INIT_FAILED_LOG`) is logged. A callback that arrives after the module is gone does nothing.
  /// Fails with `std::logic_error` when the module was not injected.
  dreeve::Task<> Initialize(IPlayerProfile& playerProfile) override;
  /// Does nothing (counts the event).
  void SendCustomEvent(const std::string& eventName, std::shared_ptr<EventParameters> parameters) override;

  /// Events received through `SendCustomEvent` (all ignored).
  int ReceivedEventCount() const { return receivedEventCount; }

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);

 private:
  void OnInitComplete();
  void OnHide(bool isGameShown);

  dreeve::Ref<dreeve::ISocialSdk> sdk;
  int receivedEventCount = 0;
};

}  // namespace TolvarGames::Analytics
