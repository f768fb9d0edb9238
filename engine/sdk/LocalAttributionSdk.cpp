/*
 * Records each SDK call by name, keeps its arguments in members for later inspection, and writes a
 * tagged log line for all of them except parsing. `Initialize` stores a handle to the listener,
 * and the four `Deliver` methods resolve that handle on each use to pass a callback on. Deliveries
 * are driven from outside and are not added to `calls`.
 */
#include "engine/sdk/LocalAttributionSdk.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace dreeve {
namespace {

constexpr const char* kTag = "[AttributionSdk] ";

// Formats pairs in their stored order, for example `{level=3, mode=hard}`; an empty map gives
// `{}`.
std::string Describe(const SdkTextMap& values) {
  std::string text = "{";
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += ", ";
    text += values[i].first + "=" + values[i].second;
  }
  return text + "}";
}

}  // namespace

void LocalAttributionSdk::SetDebug(bool enabled) {
  calls.emplace_back("SetDebug");
  debugEnabled = enabled;
  Log::Info(std::string(kTag) + "SetDebug " + (enabled ? "true" : "false"));
}

void LocalAttributionSdk::SetCustomerUserId(const std::string& userId) {
  calls.emplace_back("SetCustomerUserId");
  customerUserId = userId;
  Log::Info(std::string(kTag) + "SetCustomerUserId " + userId);
}

void LocalAttributionSdk::Initialize(const std::string& key, const std::string& id,
                                     Ref<IConversionDataListener> conversionListener) {
  calls.emplace_back("Initialize");
  devKey = key;
  appId = id;
  // Must be read before the move below empties the parameter. The flag keeps this answer even if
  // the listener is destroyed later.
  listenerRegistered = conversionListener.Get() != nullptr;
  listener = std::move(conversionListener);
  // The developer key is left out of the log line on purpose; it is kept only in `devKey`.
  Log::Info(std::string(kTag) + "Initialize appId=\"" + appId + "\" listener=" + (listenerRegistered ? "yes" : "no"));
}

void LocalAttributionSdk::Start() {
  calls.emplace_back("Start");
  Log::Info(std::string(kTag) + "Start");
}

void LocalAttributionSdk::SendInAppEvent(const std::string& eventName, const SdkTextMap& values) {
  calls.emplace_back("SendInAppEvent");
  events.push_back({eventName, values});
  Log::Info(std::string(kTag) + "SendInAppEvent " + eventName + " " + Describe(values));
}

void LocalAttributionSdk::WriteLog(const std::string& line) {
  calls.emplace_back("WriteLog");
  logLines.push_back(line);
  Log::Info(std::string(kTag) + line);
}

SdkTextMap LocalAttributionSdk::ParseCallbackText(const std::string& text) {
  calls.emplace_back("ParseCallbackText");
  SdkTextMap values;
  // With exceptions off, malformed text yields a discarded value, which is not an object, so the
  // check below returns an empty map for it as well as for arrays and plain values. The ordered
  // type keeps members in the order of the text.
  const nlohmann::ordered_json json = nlohmann::ordered_json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!json.is_object()) return values;
  // Strings are taken directly because `dump` would add quotes and escapes:
  // `{"a":"x","b":1,"c":null}` gives `x`, `1` and `null`.
  for (const auto& [key, value] : json.items())
    values.emplace_back(key, value.is_string() ? value.get<std::string>() : value.dump());
  return values;
}

bool LocalAttributionSdk::DeliverConversionData(const std::string& conversionData) {
  IConversionDataListener* target = listener.Get();
  if (target != nullptr) target->OnConversionDataReceived(conversionData);
  // Only the pointer is compared, so the result holds even if the callback destroyed the listener.
  return target != nullptr;
}

bool LocalAttributionSdk::DeliverConversionDataFailure(const std::string& error) {
  IConversionDataListener* target = listener.Get();
  if (target != nullptr) target->OnConversionDataFailed(error);
  return target != nullptr;
}

bool LocalAttributionSdk::DeliverAppOpenAttribution(const std::string& attributionData) {
  IConversionDataListener* target = listener.Get();
  if (target != nullptr) target->OnAppOpenAttributionReceived(attributionData);
  return target != nullptr;
}

bool LocalAttributionSdk::DeliverAppOpenAttributionFailure(const std::string& error) {
  IConversionDataListener* target = listener.Get();
  if (target != nullptr) target->OnAppOpenAttributionFailed(error);
  return target != nullptr;
}

}  // namespace dreeve
