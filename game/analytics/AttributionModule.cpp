/*
 * Forwards the game's events to the attribution SDK and writes the SDK's callbacks to that SDK's
 * log. `Construct` must run before `Initialize`, which configures and starts the SDK and then
 * marks the module initialised, the state the aggregator checks before it delivers. The handle is
 * resolved again in each event and callback, so no raw pointer is kept between calls.
 */
#include "game/analytics/AttributionModule.h"

#include <stdexcept>

#include "engine/content/TypeRegistry.h"
#include "game/analytics/IPlayerProfile.h"

namespace TolvarGames::Analytics {

void AttributionModule::Construct(dreeve::IAttributionSdk& attributionSdk) {
  sdk = &attributionSdk;
}

dreeve::Task<> AttributionModule::Initialize(IPlayerProfile& playerProfile) {
  dreeve::IAttributionSdk* target = sdk.Get();
  // Thrown inside a coroutine, so it faults the task and surfaces where the aggregator awaits it.
  if (target == nullptr) throw std::logic_error("AttributionModule was not injected with its SDK.");
  // The debug flag and user id go in before `Initialize` and `Start`, so they are in place when
  // the SDK begins its work.
  target->SetDebug(isDebug);
  target->SetCustomerUserId(playerProfile.UserId());
  target->Initialize(devKey, appID, getConversionData ? dreeve::Ref<dreeve::IConversionDataListener>(this) : nullptr);
  target->Start();
  // Reached only if no SDK call above threw; until then the aggregator skips this module.
  SetInitialized(true);
  co_return;
}

void AttributionModule::SendCustomEvent(const std::string& eventName, std::shared_ptr<EventParameters> parameters) {
  // Counted before the handle check, so events arriving after the SDK is gone are included.
  ++receivedEventCount;
  if (dreeve::IAttributionSdk* target = sdk.Get())
    target->SendInAppEvent(eventName, parameters ? parameters->Entries() : dreeve::SdkTextMap{});
}

// The SDK calls these only while it lives; its handle is checked all the same.
void AttributionModule::OnConversionDataReceived(const std::string& conversionData) {
  if (dreeve::IAttributionSdk* target = sdk.Get()) {
    target->WriteLog("OnConversionDataReceived: " + conversionData);
    (void)target->ParseCallbackText(conversionData);
  }
}

void AttributionModule::OnConversionDataFailed(const std::string& error) {
  if (dreeve::IAttributionSdk* target = sdk.Get()) target->WriteLog("OnConversionDataFailed: " + error);
}

void AttributionModule::OnAppOpenAttributionReceived(const std::string& attributionData) {
  if (dreeve::IAttributionSdk* target = sdk.Get()) {
    target->WriteLog("OnAppOpenAttributionReceived: " + attributionData);
    (void)target->ParseCallbackText(attributionData);
  }
}

void AttributionModule::OnAppOpenAttributionFailed(const std::string& error) {
  if (dreeve::IAttributionSdk* target = sdk.Get()) target->WriteLog("OnAppOpenAttributionFailed: " + error);
}

void AttributionModule::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<AttributionModule>("AttributionModule")
      .Base<AnalyticModuleComponent>()
      .Field("isDebug", &AttributionModule::isDebug)
      .Field("devKey", &AttributionModule::devKey)
      .Field("appID", &AttributionModule::appID)
      .Field("getConversionData", &AttributionModule::getConversionData);
}

}  // namespace TolvarGames::Analytics
