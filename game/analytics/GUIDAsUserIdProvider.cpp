/*
 * Each call makes a new id, so the caller must keep it.
 */
#include "game/analytics/GUIDAsUserIdProvider.h"

#include "engine/core/Guid.h"

namespace TolvarGames::Analytics {

std::string GUIDAsUserIdProvider::Provide() {
  return dreeve::Guid::NewGuid().ToString();
}

}  // namespace TolvarGames::Analytics
