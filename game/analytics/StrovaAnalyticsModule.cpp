/*
 * Turns events into JSON and posts them over HTTP, one request for each. Initialize picks an
 * environment, checks its addresses and prepares the post address and headers; until it succeeds,
 * custom events are dropped. It also starts the profile event, which waits for the advertising id
 * and then joins custom events at SendStrovaEvent. Answers arrive on the client's worker, so the
 * counters sit in a shared tally behind a mutex and not in the module itself.
 */
#include "game/analytics/StrovaAnalyticsModule.h"

#include <mutex>
#include <stdexcept>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/net/HttpStatus.h"
#include "game/analytics/EventHeader.h"
#include "game/analytics/IPlayerProfile.h"
#include "game/analytics/PermanentProfileEventsFactory.h"

namespace TolvarGames::Analytics {

// Owned jointly by the module and its pending completions, so an answer that arrives after the
// module is gone still has somewhere to be counted. Every access to the counts takes the mutex.
struct StrovaAnalyticsModule::Tally {
  std::mutex mutex;
  StrovaPostCounts counts;

  void Answered(const std::string& statusName) {
    std::lock_guard lock(mutex);
    // Entries keep the order in which their status first arrived: two answers with the same status
    // give one entry with count 2.
    for (auto& [name, count] : counts.answered) {
      if (name == statusName) {
        ++count;
        return;
      }
    }
    counts.answered.emplace_back(statusName, 1);
  }
};

namespace {

constexpr const char* kTag = "[StrovaAnalytics]: ";

// Hands back the stored text by reference, not a copy, so the parameters must outlive its use. A
// missing key throws; an empty text is accepted.
const std::string& Require(const EventParameters& parameters, const char* key) {
  const std::string* value = parameters.Find(key);
  if (value == nullptr)
    throw std::invalid_argument(std::string("The given key '") + key + "' was not present in the event's parameters.");
  return *value;
}

}  // namespace

StrovaAnalyticsModule::StrovaAnalyticsModule() : tally(std::make_shared<Tally>()) {}
StrovaAnalyticsModule::~StrovaAnalyticsModule() = default;

void StrovaAnalyticsModule::Construct(IAdIdProvider& provider, dreeve::IHttpClient& client) {
  adIdProvider = &provider;
  httpClient = &client;
}

dreeve::Task<> StrovaAnalyticsModule::Initialize(IPlayerProfile& playerProfile) {
  // A repeated call after success changes nothing, so the profile event is not sent a second time.
  if (IsInitialized()) co_return;
  currentEnvironment = useSandbox ? sandbox : staging;
  // An environment with an empty field ends the task without an error: the module stays
  // uninitialised and ignores custom events.
  if (!currentEnvironment->IsValid()) co_return;

  // The client: base address, post address and the default headers of every request.
  const std::optional<dreeve::Url> base = dreeve::Url::Parse(currentEnvironment->mainUrl);
  if (!base) throw std::invalid_argument("The analytics base address is not an absolute http or https address.");
  std::optional<dreeve::Url> resolved = base->Resolve(currentEnvironment->postUrl);
  if (!resolved) throw std::invalid_argument("The analytics post address does not resolve against the base address.");
  if (httpClient.Get() == nullptr || adIdProvider.Get() == nullptr)
    throw std::logic_error("StrovaAnalyticsModule was not injected with its HTTP client and advertising-id provider.");
  // The checks that can throw are above this line, so a failed one leaves the post address and
  // headers as they were.
  postAddress = std::move(resolved);
  headers = {{"Accept", "application/json"},
             {"Authorization", "Bearer " + currentEnvironment->token},
             {"Content-Type", "application/json; charset=utf-8"}};
  // From here SendCustomEvent lets events through. PostEvent dereferences the post address without
  // a check, so the flag must not be set before that address is.
  SetInitialized(true);

  // Not awaited: with this build's provider the request is started before this returns, so
  // before the aggregator flushes its queue.
  SendProfileEvent(playerProfile).Forget();
}

dreeve::Task<> StrovaAnalyticsModule::SendProfileEvent(IPlayerProfile& playerProfile) {
  co_await dreeve::BindTo(this);
  IAdIdProvider* provider = adIdProvider.Get();
  if (provider == nullptr) co_return;
  const StrovaAnalyticsEvent profileEvent =
      co_await PermanentProfileEventsFactory::GetUpdateProfileEvent(*provider, playerProfile);
  // Goes straight to sending, past SendCustomEvent, so the received count leaves out the profile
  // event while the started count includes it.
  SendStrovaEvent(profileEvent);
}

void StrovaAnalyticsModule::SendCustomEvent(const std::string& eventName, std::shared_ptr<EventParameters> parameters) {
  // An event without a parameter object, or one that comes before initialisation, is dropped here
  // and not counted as received.
  if (!parameters || !IsInitialized()) return;
  ++receivedEventCount;
  SendStrovaEvent(CreateStrovaEvent(eventName, *parameters));
}

StrovaAnalyticsEvent StrovaAnalyticsModule::CreateStrovaEvent(const std::string& eventName,
                                                              const EventParameters& parameters) {
  // These two become members of the event itself, so they are required here and skipped in the
  // copy below. Parameters holding the user id, the timestamp and "level" give a value with
  // "level" alone.
  const std::string& userId = Require(parameters, EventHeader::USER_ID);
  const std::string& eventTime = Require(parameters, EventHeader::TIMESTAMP);
  EventParameters value;
  for (const auto& [key, text] : parameters) {
    if (key == EventHeader::USER_ID || key == EventHeader::TIMESTAMP) continue;
    value.Add(key, text);
  }
  return StrovaAnalyticsEvent(eventName, userId, eventTime, std::move(value));
}

void StrovaAnalyticsModule::SendStrovaEvent(const StrovaAnalyticsEvent& strovaEvent) {
  PostEvent(strovaEvent.ToJson(dreeve::Application::isDebugBuild()));
}

void StrovaAnalyticsModule::PostEvent(std::string json) {
  dreeve::IHttpClient* client = httpClient.Get();
  if (client == nullptr) return;  // the scope is going: nothing can be posted any more
  {
    // The lock covers only the count and is released before Post, so a completion can take the
    // mutex even if it runs at once.
    std::lock_guard lock(tally->mutex);
    ++tally->counts.started;
  }
  dreeve::HttpRequest request{postAddress->Text(), headers, {}};
  // The completion runs on the client's worker: it owns its copy of the flag and of the JSON
  // (kept only when a line will quote it) and shares only the tally.
  const bool logAnswers = additionalLog;
  // The copy has to be made before the next line moves the JSON into the request.
  std::string quoted = logAnswers ? json : std::string();
  request.body = std::move(json);
  client->Post(
      std::move(request), [logAnswers, quoted = std::move(quoted), tally = tally](const dreeve::HttpResult& result) {
        switch (result.outcome) {
          case dreeve::HttpResult::Outcome::Answered: {
            const std::string status = dreeve::HttpStatusName(result.status);
            // Any answer is counted under its status, error statuses included: a 404 raises an
            // answered entry, not the failed count.
            tally->Answered(status);
            if (!logAnswers) break;
            if (result.IsSuccessStatusCode()) {
              dreeve::Log::Info(std::string(kTag) + "Event successfully send. Json: " + quoted);
            } else {
              dreeve::Log::Error(std::string(kTag) + "Sending event failed. Code: " + status + ". Json: " + quoted);
            }
            break;
          }
          // Logged even when additionalLog is off, unlike an answer. The inner block releases the
          // mutex before the log call.
          case dreeve::HttpResult::Outcome::Failed: {
            {
              std::lock_guard lock(tally->mutex);
              ++tally->counts.failed;
            }
            // The event is lost; nothing retries. The error names the transport's
            // reason, never a header.
            dreeve::Log::Error(std::string(kTag) + "Sending event failed: " + result.error);
            break;
          }
          case dreeve::HttpResult::Outcome::Aborted: {
            std::lock_guard lock(tally->mutex);
            ++tally->counts.aborted;
            break;
          }
        }
      });
}

// Returns a copy taken under the lock, so the numbers belong to one moment. With 5 started, 3
// answered, 1 failed and none aborted, one request has yet to be counted as finished.
StrovaPostCounts StrovaAnalyticsModule::PostCounts() const {
  std::lock_guard lock(tally->mutex);
  return tally->counts;
}

void StrovaAnalyticsModule::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  // The sandbox and staging fields below hold this struct, so its reader is registered along with
  // the component.
  StrovaAnalyticsEnvironmentData::RegisterContentTypes(registry);
  registry.RegisterComponent<StrovaAnalyticsModule>("StrovaAnalyticsModule")
      .Base<AnalyticModuleComponent>()
      .Field("useSandbox", &StrovaAnalyticsModule::useSandbox)
      .Field("additionalLog", &StrovaAnalyticsModule::additionalLog)
      .Field("sandbox", &StrovaAnalyticsModule::sandbox)
      .Field("staging", &StrovaAnalyticsModule::staging);
}

}  // namespace TolvarGames::Analytics
