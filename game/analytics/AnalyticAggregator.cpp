/*
 * Holds events back until the modules have been initialised, then stamps each one and fans it out.
 * `SendCustomEvent` queues or goes on to `Send`, depending on `isInitialized`; `Initialize` sets
 * that flag after the modules are done and drains the queue through the same `Send`. `Send`
 * dereferences the profile that `Initialize` stored, so it must not run earlier.
 */
#include "game/analytics/AnalyticAggregator.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/LoggedCall.h"
#include "game/analytics/EventHeader.h"
#include "game/analytics/StandardEvents.h"

namespace TolvarGames::Analytics {

// Defined here because the header only forward-declares `StandardEvents`, and the `unique_ptr`
// member needs the complete type to delete it.
AnalyticAggregator::AnalyticAggregator() = default;
AnalyticAggregator::~AnalyticAggregator() = default;

IStandardEvents& AnalyticAggregator::StandardEvents() {
  if (!standardEvents) standardEvents = std::make_unique<Analytics::StandardEvents>(*this);
  return *standardEvents;
}

dreeve::Task<> AnalyticAggregator::Initialize(IPlayerProfile& profile) {
  co_await dreeve::BindTo(this);
  playerProfile = &profile;
  for (std::size_t i = 0; i < analyticModules.size(); ++i) {
    AnalyticModuleComponent* module = analyticModules[i].Get();
    if (module == nullptr) continue;
    co_await module->Initialize(profile);
  }
  // Set before the drain, so an event raised by a module during the flush goes straight out
  // instead of joining the queue.
  isInitialized = true;
  // Initialised already, so nothing would flush an event left behind: one that cannot be sent is
  // logged and dropped, and the rest still go out.
  while (auto next = cache.Next()) {
    // Only `parameters` is moved from; `eventName` must stay intact for the drop message.
    dreeve::LoggedCall([&] { Send(next->eventName, std::move(next->parameters)); },
                       [&] { return "[Analytics] Dropped the queued event " + next->eventName; });
  }
}

void AnalyticAggregator::SendCustomEvent(const std::string& eventName, std::shared_ptr<EventParameters> parameters) {
  if (!isInitialized) {
    cache.Append(eventName, std::move(parameters));
    return;
  }
  Send(eventName, std::move(parameters));
}

void AnalyticAggregator::CacheEvent(const std::string& eventName, std::shared_ptr<EventParameters> parameters) {
  cache.Append(eventName, std::move(parameters));
}

void AnalyticAggregator::Send(const std::string& eventName, std::shared_ptr<EventParameters> parameters) {
  // The header needs a map to go into, so modules get three entries here, not null.
  if (!parameters) parameters = std::make_shared<EventParameters>();
  // One map serves one send: on a second pass `user_id` is already present and `Add` throws.
  EventHeader::FillParameters(*parameters, *playerProfile);
  // By index with a handle check: a module may destroy an object while it handles the event.
  for (std::size_t i = 0; i < analyticModules.size(); ++i) {
    AnalyticModuleComponent* module = analyticModules[i].Get();
    if (module != nullptr && module->IsInitialized() && module->SendCustomEvents())
      module->SendCustomEvent(eventName, parameters);
  }
}

void AnalyticAggregator::Dispose() {
  if (gameObject() != nullptr && !IsDestroying()) dreeve::Destroy(gameObject());
}

void AnalyticModuleComponent::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterBase<AnalyticModuleComponent>("AnalyticModuleComponent")
      .Field("SendCustomEvents", &AnalyticModuleComponent::sendCustomEvents);
}

void AnalyticAggregator::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<AnalyticAggregator>("AnalyticAggregator")
      .Field("debugEnabled", &AnalyticAggregator::debugEnabled)
      .Field("analyticModules", &AnalyticAggregator::analyticModules);
}

}  // namespace TolvarGames::Analytics
