#pragma once

#include <string>

#include "game/analytics/IAdvertisingIdClient.h"

namespace TolvarGames::Analytics {

/// The stand-in for the platform's advertising-identifier service on a desktop build: answers a
/// fixed id (none by default), logs each query and counts them.
class LocalAdvertisingIdClient : public IAdvertisingIdClient {
 public:
  explicit LocalAdvertisingIdClient(std::string advertisingId = {}) : advertisingId(std::move(advertisingId)) {}

  std::string GetAdvertisingId() override;
  int QueryCount() const { return queryCount; }

 private:
  std::string advertisingId;
  int queryCount = 0;
};

}  // namespace TolvarGames::Analytics
