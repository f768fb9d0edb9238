#pragma once

#include "engine/content/AssetReference.h"
#include "engine/di/LifetimeScope.h"

namespace GameFlow {

/// The global injection scope: made once by the bootstrapper from its template (authored to build
/// at once), kept across scene loads, holding every service of the game as a single instance.
/// Its registration table, in order, is `Configure`; later subsystems add their rows there.
///
/// Content type "GlobalDIContainer" (base "LifetimeScope"): "analyticServiceTemplate", the
/// template key of the analytics object, whose `AnalyticAggregator` is the analytics service.
class GlobalDIContainer : public dreeve::LifetimeScope {
 public:
  dreeve::AssetReference analyticServiceTemplate;

 protected:
  /// Registers the eight groups in order. Creates the balance store and its loader and
  /// instantiates the analytics template (kept across scene loads) while configuring, and has the
  /// build inject that object's whole hierarchy (the analytics modules); a missing analytics
  /// template or one without an `AnalyticAggregator` throws, so the scope stays unbuilt.
  void Configure(dreeve::ContainerBuilder& builder) override;

  /// The groups, in registration order. A scope derived for a test may replace one group (for
  /// example a balance loader that finishes at once) and keep the rest of the table.
  virtual void RegisterGameStateMachine(dreeve::ContainerBuilder& builder);
  virtual void RegisterBaseSystems(dreeve::ContainerBuilder& builder);
  virtual void RegisterAssetsProvidersAndFactories(dreeve::ContainerBuilder& builder);
  virtual void RegisterBalanceLoader(dreeve::ContainerBuilder& builder);
  virtual void RegisterAudioService(dreeve::ContainerBuilder& builder);
  virtual void RegisterCommandRunner(dreeve::ContainerBuilder& builder);
  virtual void RegisterSaveLoadServices(dreeve::ContainerBuilder& builder);
  virtual void RegisterAnalyticService(dreeve::ContainerBuilder& builder);
};

}  // namespace GameFlow
