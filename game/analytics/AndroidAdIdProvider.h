#pragma once

#include "game/analytics/IAdIdProvider.h"

namespace TolvarGames::Analytics {

class IAdvertisingIdClient;

/// The advertising id from the platform's advertising-identifier service, complete before
/// `Provide` returns: (true, id) when a non-empty id was obtained, (false, id) for an empty one,
/// (false, "") when the query fails. The platform's ad-tracking preference is not read. The
/// client must outlive the provider.
class AndroidAdIdProvider : public IAdIdProvider {
 public:
  explicit AndroidAdIdProvider(IAdvertisingIdClient& client) : client(client) {}

  dreeve::Task<AdIdInfo> Provide() override;

 private:
  IAdvertisingIdClient& client;
};

}  // namespace TolvarGames::Analytics
