#pragma once

#include "game/analytics/IUserIdProvider.h"

namespace TolvarGames::Analytics {

/// User ids from new random GUIDs: 36 characters, lower-case hexadecimal digits in groups
/// 8-4-4-4-12 joined by hyphens. Independent of the game's seeded random numbers.
class GUIDAsUserIdProvider : public IUserIdProvider {
 public:
  std::string Provide() override;
};

}  // namespace TolvarGames::Analytics
