#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Url.h"
#include "game/analytics/AnalyticModuleComponent.h"
#include "game/analytics/IAdIdProvider.h"
#include "game/analytics/StrovaAnalyticsEnvironmentData.h"
#include "game/analytics/StrovaAnalyticsEvent.h"

namespace dreeve {
class TypeRegistry;
}

namespace TolvarGames::Analytics {

/// What the HTTP module's posts came to so far.
struct StrovaPostCounts {
  int started = 0;
  /// Answers by status name ("OK", "NotFound", ...), in the order each name first came.
  std::vector<std::pair<std::string, int>> answered;
  /// Requests that got no answer (refused, timed out, TLS refused).
  int failed = 0;
  /// Requests still in flight when the HTTP client shut down.
  int aborted = 0;
};

/// The analytics module that posts events as JSON to the HTTP back end (content type
/// "StrovaAnalyticsModule", base "AnalyticModuleComponent").
///
/// At initialisation it picks `sandbox` when `useSandbox` is set, else `staging`; an incomplete
/// environment leaves it uninitialised and silent for the run. A complete one makes it active:
/// the post address is `postUrl` resolved against `mainUrl`, every request carries Accept
/// "application/json", Authorization "Bearer <token>" and a UTF-8 JSON body; it then sends its
/// own "PERMANENT_PROFILE" once, whatever `SendCustomEvents` says. Each event it receives becomes
/// one POST, handed to the HTTP client without waiting: no queue, no retry, nothing reaches the
/// caller. A post's outcome is logged on the client's worker thread: the success and status
/// lines only with `additionalLog`; a request that got no answer always, as one error line with
/// the transport error. The token is never logged.
///
/// Injected (`Construct`) with the advertising-id provider and the HTTP client, global services
/// it holds by handle: once they are gone it posts nothing. Main thread, except the post
/// completions, which touch only what they own.
class StrovaAnalyticsModule : public AnalyticModuleComponent {
 public:
  /// Authored.
  bool useSandbox = false;
  bool additionalLog = false;
  StrovaAnalyticsEnvironmentData sandbox;
  StrovaAnalyticsEnvironmentData staging;

  StrovaAnalyticsModule();
  ~StrovaAnalyticsModule() override;

  void Construct(IAdIdProvider& adIdProvider, dreeve::IHttpClient& httpClient);

  /// Completes before it returns (the profile event goes out on its own). Does nothing when
  /// already initialised or when the chosen environment is incomplete. Fails with
  /// `std::invalid_argument` when `mainUrl` is not an absolute http(s) address (or `postUrl`
  /// makes none against it), and with `std::logic_error` when the module was not injected;
  /// the module then stays uninitialised.
  dreeve::Task<> Initialize(IPlayerProfile& playerProfile) override;
  /// Posts the event: "user_id" and "event_timestamp" become the record's user id and time, every
  /// other parameter its value, in order. Nothing for null parameters or before initialisation.
  /// Throws `std::invalid_argument` when either header parameter is missing (the aggregator
  /// always adds them).
  void SendCustomEvent(const std::string& eventName, std::shared_ptr<EventParameters> parameters) override;

  /// The environment chosen at initialisation (empty before it).
  const std::optional<StrovaAnalyticsEnvironmentData>& CurrentEnvironment() const { return currentEnvironment; }
  /// The address posts go to, once active.
  const std::optional<dreeve::Url>& PostAddress() const { return postAddress; }
  /// Events received through `SendCustomEvent` with parameters.
  int ReceivedEventCount() const { return receivedEventCount; }
  StrovaPostCounts PostCounts() const;

  /// The record of an aggregator event (see `SendCustomEvent`).
  static StrovaAnalyticsEvent CreateStrovaEvent(const std::string& eventName, const EventParameters& parameters);

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);

 private:
  struct Tally;

  dreeve::Task<> SendProfileEvent(IPlayerProfile& playerProfile);
  void SendStrovaEvent(const StrovaAnalyticsEvent& strovaEvent);
  void PostEvent(std::string json);

  dreeve::Ref<IAdIdProvider> adIdProvider;
  dreeve::Ref<dreeve::IHttpClient> httpClient;
  std::optional<StrovaAnalyticsEnvironmentData> currentEnvironment;
  std::optional<dreeve::Url> postAddress;
  std::vector<dreeve::HttpHeader> headers;
  int receivedEventCount = 0;
  // Shared with the completions, which may run after the module is gone.
  std::shared_ptr<Tally> tally;
};

}  // namespace TolvarGames::Analytics
