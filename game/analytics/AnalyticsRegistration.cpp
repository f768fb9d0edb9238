/*
 * Registers the analytics components as content types, then the methods through which the three
 * modules are injected.
 */
#include "game/analytics/AnalyticsRegistration.h"

#include "engine/content/Registries.h"
#include "engine/content/TypeRegistry.h"
#include "engine/di/InjectionRegistry.h"
#include "game/analytics/AnalyticAggregator.h"
#include "game/analytics/AnalyticModuleComponent.h"
#include "game/analytics/AttributionModule.h"
#include "game/analytics/IAdIdProvider.h"
#include "game/analytics/SocialModule.h"
#include "game/analytics/StrovaAnalyticsModule.h"

namespace TolvarGames::Analytics {

void RegisterAnalytics(dreeve::Registries& registries) {
  // When `Begin` returns false, neither the types nor the injection methods are registered.
  if (!registries.Begin("Analytics")) return;
  dreeve::TypeRegistry& registry = registries.types;
  // Both the aggregator's `analyticModules` field and the `.Base` call of `AttributionModule`
  // refer to this type.
  AnalyticModuleComponent::RegisterContentTypes(registry);
  AnalyticAggregator::RegisterContentTypes(registry);
  StrovaAnalyticsModule::RegisterContentTypes(registry);
  AttributionModule::RegisterContentTypes(registry);
  SocialModule::RegisterContentTypes(registry);

  dreeve::InjectionRegistry& injection = registries.Injection();
  // Without its `Construct`, `AttributionModule` has no SDK and its `Initialize` throws.
  injection.Method(&StrovaAnalyticsModule::Construct);
  injection.Method(&AttributionModule::Construct);
  injection.Method(&SocialModule::Construct);
}

}  // namespace TolvarGames::Analytics
