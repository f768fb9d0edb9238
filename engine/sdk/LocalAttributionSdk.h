#pragma once

#include <string>
#include <vector>

#include "engine/sdk/IAttributionSdk.h"

namespace dreeve {

/// The attribution SDK's stand-in for a build without the vendor SDK: it logs every call
/// ("[AttributionSdk] ..."; the developer key is never written) and records it, and a test can
/// deliver the conversion-data callbacks to the registered listener. Main thread only.
class LocalAttributionSdk final : public IAttributionSdk {
 public:
  struct Event {
    std::string eventName;
    SdkTextMap values;
  };

  void SetDebug(bool enabled) override;
  void SetCustomerUserId(const std::string& userId) override;
  void Initialize(const std::string& devKey, const std::string& appId, Ref<IConversionDataListener> listener) override;
  void Start() override;
  void SendInAppEvent(const std::string& eventName, const SdkTextMap& values) override;
  void WriteLog(const std::string& line) override;
  /// Members of a JSON object: text as it is, other values as their JSON text.
  SdkTextMap ParseCallbackText(const std::string& text) override;

  /// Every call by its operation name, in call order: "SetDebug", "SetCustomerUserId",
  /// "Initialize", "Start", "SendInAppEvent", "WriteLog", "ParseCallbackText".
  const std::vector<std::string>& Calls() const { return calls; }
  bool DebugEnabled() const { return debugEnabled; }
  const std::string& CustomerUserId() const { return customerUserId; }
  const std::string& DevKey() const { return devKey; }
  const std::string& AppId() const { return appId; }
  /// Whether the last initialisation registered a listener (alive or not).
  bool ListenerRegistered() const { return listenerRegistered; }
  const std::vector<Event>& Events() const { return events; }
  /// Lines written through `WriteLog`.
  const std::vector<std::string>& LogLines() const { return logLines; }

  /// Deliver a callback to the registered listener, as the vendor SDK would; false (nothing
  /// called) when no listener is registered or it is gone.
  bool DeliverConversionData(const std::string& conversionData);
  bool DeliverConversionDataFailure(const std::string& error);
  bool DeliverAppOpenAttribution(const std::string& attributionData);
  bool DeliverAppOpenAttributionFailure(const std::string& error);

 private:
  std::vector<std::string> calls;
  bool debugEnabled = false;
  std::string customerUserId, devKey, appId;
  bool listenerRegistered = false;
  Ref<IConversionDataListener> listener;
  std::vector<Event> events;
  std::vector<std::string> logLines;
};

}  // namespace dreeve
