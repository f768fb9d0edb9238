#pragma once

#include "game/analytics/AndroidAdIdProvider.h"
#include "game/analytics/IAdIdProvider.h"

namespace TolvarGames::Analytics {

class IAdvertisingIdClient;

/// The advertising-id provider of this build: a single instance of the global scope (registered
/// as `IAdIdProvider`) whose provider is fixed when it is first resolved, an `AndroidAdIdProvider`
/// over the platform's advertising-identifier client, to which `Provide` forwards. The client
/// must outlive it.
class PlatformAdId : public IAdIdProvider {
 public:
  explicit PlatformAdId(IAdvertisingIdClient& client) : provider(client) {}

  dreeve::Task<AdIdInfo> Provide() override { return provider.Provide(); }

 private:
  AndroidAdIdProvider provider;
};

}  // namespace TolvarGames::Analytics
