/*
 * Stands in for a real analytics module: it can note calls in a journal shared by several modules,
 * wait on a gate or fail on request, and it keeps the events it receives. The registration makes
 * it available to JSON templates by type name.
 */
#include "tests/analytics/AnalyticsTestSupport.h"

#include <stdexcept>

#include "engine/content/Registries.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"

namespace AnalyticsTest {

dreeve::Task<> RecordingModule::Initialize(TolvarGames::Analytics::IPlayerProfile& playerProfile) {
  co_await dreeve::BindTo(this);  // a module destroyed while it waits must not run on
  if (journal != nullptr) journal->push_back(name() + " init");
  if (gate) co_await *gate;
  // The throw leaves profileSeen and the initialised flag untouched, though the journal already
  // holds the init line, which is written before the gate.
  if (failInitialization) throw std::runtime_error("the back end refused");
  profileSeen = &playerProfile;
  SetInitialized(true);
}

void RecordingModule::SendCustomEvent(const std::string& eventName,
                                      std::shared_ptr<TolvarGames::Analytics::EventParameters> parameters) {
  if (journal != nullptr) journal->push_back(name() + " " + eventName);
  received.push_back({eventName, std::move(parameters)});
}

}  // namespace AnalyticsTest

namespace AnalyticsTest {

void RegisterAnalyticsTestTypes(dreeve::Registries& registries) {
  dreeve::TypeRegistry& registry = registries.types;
  registry.RegisterComponent<AnalyticsTest::RecordingModule>("RecordingModule")
      .Base<TolvarGames::Analytics::AnalyticModuleComponent>();
}

}  // namespace AnalyticsTest
