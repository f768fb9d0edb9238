/*
 * Queries the client inside a `try`, so a failed query becomes an ordinary result that callers can
 * await without handling an error.
 */
#include "game/analytics/AndroidAdIdProvider.h"

#include <exception>

#include "game/analytics/IAdvertisingIdClient.h"

namespace TolvarGames::Analytics {

dreeve::Task<AdIdInfo> AndroidAdIdProvider::Provide() {
  AdIdInfo info;
  try {
    info.id = client.GetAdvertisingId();
    info.trackingEnabled = !info.id.empty();
  } catch (const std::exception&) {
    info = AdIdInfo{false, ""};
  }
  co_return info;
}

}  // namespace TolvarGames::Analytics
