#pragma once

#include <string>

namespace TolvarGames::Analytics {

/// Makes the user id of a new player profile.
class IUserIdProvider {
 public:
  virtual ~IUserIdProvider() = default;
  virtual std::string Provide() = 0;
};

}  // namespace TolvarGames::Analytics
