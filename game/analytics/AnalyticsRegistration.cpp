#include "game/analytics/AnalyticsRegistration.h"

#include "engine/content/Registries.h"
#include "engine/content/TypeRegistry.h"
#include "game/analytics/AnalyticAggregator.h"
#include "game/analytics/AnalyticModuleComponent.h"

namespace TolvarGames::Analytics {

void RegisterAnalytics(dreeve::Registries& registries) {
  if (!registries.Begin("Analytics")) return;
  dreeve::TypeRegistry& registry = registries.types;
  AnalyticModuleComponent::RegisterContentTypes(registry);
  AnalyticAggregator::RegisterContentTypes(registry);
}

}  // namespace TolvarGames::Analytics
