#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/di/IDisposable.h"
#include "game/analytics/AnalyticModuleComponent.h"
#include "game/analytics/EventsCache.h"
#include "game/analytics/IAnalyticService.h"

namespace dreeve {
class TypeRegistry;
}

namespace TolvarGames::Analytics {

class StandardEvents;

/// The analytics service: a component on the analytics object (made from the template the global
/// scope references, kept across scene loads). Before `Initialize` it queues every event
/// unchanged; `Initialize` initialises the modules in list order, then flushes the queue oldest
/// first. Sending stamps the header (user id, session index, time) into the event's own map and
/// hands that one map to each module that is initialised and has `SendCustomEvents` set, in list
/// order. Main thread only.
class AnalyticAggregator : public dreeve::Component, public IAnalyticService, public dreeve::IDisposable {
 public:
  AnalyticAggregator();
  ~AnalyticAggregator() override;

  IStandardEvents& StandardEvents() override;
  bool IsInitialized() const override { return isInitialized; }
  /// Keeps the profile (which must outlive the aggregator), awaits each module's `Initialize` in
  /// list order, then becomes initialised and sends the queued events, oldest first; a queued
  /// event whose sending fails (its map holds a header key, a module throws) is logged as an
  /// error naming it and dropped, and the rest still go out. A module that fails to initialise
  /// ends the task with its error: the modules after it are not initialised and events stay queued.
  /// Ends as canceled if the aggregator is destroyed while it waits. Called once per launch.
  dreeve::Task<> Initialize(IPlayerProfile& playerProfile) override;
  /// Queues the event before initialisation, else sends it. Sending throws
  /// `std::invalid_argument` when `parameters` already holds a header key (no module is called).
  void SendCustomEvent(const std::string& eventName, std::shared_ptr<EventParameters> parameters) override;
  /// Appends to the queue, whatever the state.
  void CacheEvent(const std::string& eventName, std::shared_ptr<EventParameters> parameters);
  /// Destroys the aggregator's object (at the end of the frame) unless it is already going.
  void Dispose() override;

  /// Authored: no effect on what is sent or logged.
  bool DebugEnabled() const { return debugEnabled; }
  /// Authored modules, in delivery order; entries whose object is gone are skipped.
  const std::vector<dreeve::Ref<AnalyticModuleComponent>>& AnalyticModules() const { return analyticModules; }
  /// Events waiting for initialisation.
  std::size_t QueuedEventCount() const { return cache.Count(); }

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);

 private:
  void Send(const std::string& eventName, std::shared_ptr<EventParameters> parameters);

  bool debugEnabled = false;
  std::vector<dreeve::Ref<AnalyticModuleComponent>> analyticModules;
  EventsCache cache;
  IPlayerProfile* playerProfile = nullptr;  // a global service that outlives the aggregator
  std::unique_ptr<Analytics::StandardEvents> standardEvents;
  bool isInitialized = false;
};

}  // namespace TolvarGames::Analytics
