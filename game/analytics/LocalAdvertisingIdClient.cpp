/*
 * Answers each query with the id given at construction, after counting the query and writing the
 * id to the log.
 */
#include "game/analytics/LocalAdvertisingIdClient.h"

#include "engine/core/Log.h"

namespace TolvarGames::Analytics {

std::string LocalAdvertisingIdClient::GetAdvertisingId() {
  ++queryCount;
  dreeve::Log::Info("[AdvertisingId] getAdvertisingIdInfo -> \"" + advertisingId + "\"");
  return advertisingId;
}

}  // namespace TolvarGames::Analytics
