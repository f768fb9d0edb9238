/*
 * Formats the state of the live analytics modules as text lines. `AnalyticsSummary` finds the
 * global scope, takes the aggregator from its container and walks the module list, passing a
 * recognised module to the helper that writes its counters. Two of the helpers also get the
 * container, because what reached a local SDK is recorded in the SDK and not in the module.
 * Lookups go through `FindCreated` and may give null, which drops the text that depends on them.
 */
#include "app/dreeve/AnalyticsSummary.h"

#include "engine/di/Container.h"
#include "engine/di/LifetimeScope.h"
#include "engine/sdk/LocalAttributionSdk.h"
#include "engine/sdk/LocalSocialSdk.h"
#include "game/analytics/AnalyticAggregator.h"
#include "game/analytics/AttributionModule.h"
#include "game/analytics/EventHeader.h"
#include "game/analytics/SocialModule.h"
#include "game/analytics/StrovaAnalyticsModule.h"

namespace dreeve::app {
namespace {

using namespace TolvarGames::Analytics;

// Shows both ends of the path: `events` is what the module received, the names after ` sdk:` are
// what the local SDK holds. If the created SDK is of another type, or there is none, the text
// stops after the count.
std::string AttributionEvents(const AttributionModule& module, Container& container) {
  std::string text = " events=" + std::to_string(module.ReceivedEventCount());
  auto* sdk = dynamic_cast<LocalAttributionSdk*>(container.FindCreated<IAttributionSdk>());
  if (sdk == nullptr) return text;
  text += " sdk:";
  for (const LocalAttributionSdk::Event& event : sdk->Events()) {
    text += " " + event.eventName;
    // An event without a session index prints its bare name.
    for (const auto& [key, value] : event.values)
      if (key == EventHeader::SESSION_INDEX) text += "(session_index=" + value + ")";
  }
  return text;
}

std::string HttpPosts(const StrovaAnalyticsModule& module) {
  const StrovaPostCounts posts = module.PostCounts();
  std::string answered;
  // Counts of 3 for status A and 1 for status B give "A:3,B:1"; with no answers the text stays
  // empty and prints as "none".
  for (const auto& [status, count] : posts.answered)
    answered += (answered.empty() ? "" : ",") + status + ":" + std::to_string(count);
  return " events=" + std::to_string(module.ReceivedEventCount()) + " posts started=" + std::to_string(posts.started) +
         " answered=" + (answered.empty() ? "none" : answered) + " failed=" + std::to_string(posts.failed);
}

std::string SocialActivations(const SocialModule& module, Container& container) {
  std::string text = " events=" + std::to_string(module.ReceivedEventCount());
  if (auto* sdk = dynamic_cast<LocalSocialSdk*>(container.FindCreated<ISocialSdk>()))
    text += " activations=" + std::to_string(sdk->ActivationCount());
  return text;
}

}  // namespace

std::vector<std::string> AnalyticsSummary() {
  std::vector<std::string> lines;
  LifetimeScope* scope = LifetimeScope::FindByTypeName("GlobalDIContainer");
  if (scope == nullptr || !scope->IsBuilt()) return lines;
  Container& container = scope->GetContainer();
  auto* aggregator = container.FindCreated<AnalyticAggregator>();
  if (aggregator == nullptr) return lines;
  for (const Ref<AnalyticModuleComponent>& entry : aggregator->AnalyticModules()) {
    AnalyticModuleComponent* module = entry.Get();
    // An empty reference yields no line, so a line's index can differ from the module's index in
    // the list.
    if (module == nullptr) continue;
    std::string line;
    if (auto* attribution = dynamic_cast<AttributionModule*>(module)) {
      line = "AttributionModule initialised=" + std::string(module->IsInitialized() ? "true" : "false") +
             AttributionEvents(*attribution, container);
    } else if (auto* http = dynamic_cast<StrovaAnalyticsModule*>(module)) {
      line = "StrovaAnalyticsModule initialised=" + std::string(module->IsInitialized() ? "true" : "false") +
             HttpPosts(*http);
    } else if (auto* social = dynamic_cast<SocialModule*>(module)) {
      line = "SocialModule initialised=" + std::string(module->IsInitialized() ? "true" : "false") +
             SocialActivations(*social, container);
    } else {
      line = "module initialised=" + std::string(module->IsInitialized() ? "true" : "false");
    }
    lines.push_back("dreeve: analytics " + line);
  }
  return lines;
}

}  // namespace dreeve::app
