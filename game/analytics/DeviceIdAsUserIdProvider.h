#pragma once

#include "game/analytics/IUserIdProvider.h"

namespace TolvarGames::Analytics {

/// User ids from the device's unique identifier as the engine reports it
/// (`dreeve::Application::deviceUniqueIdentifier`; empty where the platform has none). Not
/// registered: the game's user ids are GUIDs (`GUIDAsUserIdProvider`).
class DeviceIdAsUserIdProvider : public IUserIdProvider {
 public:
  std::string Provide() override;
};

}  // namespace TolvarGames::Analytics
