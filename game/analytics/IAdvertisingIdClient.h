#pragma once

#include <string>

namespace TolvarGames::Analytics {

/// The platform's advertising-identifier service (on Android, the Play services client queried
/// with the current activity). Main thread only.
class IAdvertisingIdClient {
 public:
  virtual ~IAdvertisingIdClient() = default;
  /// The advertising id (empty when the platform has none); throws `std::exception` when the
  /// query fails.
  virtual std::string GetAdvertisingId() = 0;
};

}  // namespace TolvarGames::Analytics
