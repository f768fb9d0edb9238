#pragma once

namespace TolvarGames::Analytics {

/// The game's standard analytics events.
class IStandardEvents {
 public:
  virtual ~IStandardEvents() = default;

  /// Sends "SESSION_OPEN" with no parameters.
  virtual void SessionOpen() = 0;
  /// Sends "SESSION_END" with no parameters.
  virtual void SessionEnd() = 0;
};

}  // namespace TolvarGames::Analytics
