#include "game/analytics/AttributionModule.h"

#include <stdexcept>

#include "engine/content/TypeRegistry.h"
#include "game/analytics/IPlayerProfile.h"

namespace TolvarGames::Analytics {

void AttributionModule::Construct(dreeve::IAttributionSdk& attributionSdk) {
  sdk = &attributionSdk;
}

dreeve::Task<> AttributionModule::Initialize(IPlayerProfile& playerProfile) {
  if (sdk == nullptr) throw std::logic_error("AttributionModule was not injected with its SDK.");
  sdk->SetDebug(isDebug);
  sdk->SetCustomerUserId(playerProfile.UserId());
  sdk->Initialize(devKey, appID, getConversionData ? dreeve::Ref<dreeve::IConversionDataListener>(this) : nullptr);
  sdk->Start();
  SetInitialized(true);
  co_return;
}

void AttributionModule::SendCustomEvent(const std::string& eventName, std::shared_ptr<EventParameters> parameters) {
  ++receivedEventCount;
  if (sdk == nullptr) return;
  sdk->SendInAppEvent(eventName, parameters ? parameters->Entries() : dreeve::SdkTextMap{});
}

void AttributionModule::OnConversionDataReceived(const std::string& conversionData) {
  sdk->WriteLog("OnConversionDataReceived: " + conversionData);
  (void)sdk->ParseCallbackText(conversionData);
}

void AttributionModule::OnConversionDataFailed(const std::string& error) {
  sdk->WriteLog("OnConversionDataFailed: " + error);
}

void AttributionModule::OnAppOpenAttributionReceived(const std::string& attributionData) {
  sdk->WriteLog("OnAppOpenAttributionReceived: " + attributionData);
  (void)sdk->ParseCallbackText(attributionData);
}

void AttributionModule::OnAppOpenAttributionFailed(const std::string& error) {
  sdk->WriteLog("OnAppOpenAttributionFailed: " + error);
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
