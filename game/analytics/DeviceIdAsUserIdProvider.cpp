/*
 * Passes the engine's device identifier on unchanged, an empty one included.
 */
#include "game/analytics/DeviceIdAsUserIdProvider.h"

#include "engine/core/Application.h"

namespace TolvarGames::Analytics {

std::string DeviceIdAsUserIdProvider::Provide() {
  return dreeve::Application::deviceUniqueIdentifier();
}

}  // namespace TolvarGames::Analytics
