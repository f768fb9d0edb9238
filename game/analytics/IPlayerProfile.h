#pragma once

#include <cstdint>
#include <string>

namespace TolvarGames::Analytics {

/// The persistent record that identifies this installation to analytics. Main thread only.
class IPlayerProfile {
 public:
  virtual ~IPlayerProfile() = default;

  /// The user id made once for the installation (may be empty if the stored record had none).
  virtual const std::string& UserId() const = 0;
  /// Sessions started on this installation: 0 in a new profile, 1 during the first session.
  virtual int SessionIndex() const = 0;
  /// When the profile was made, in milliseconds since 1970-01-01 00:00:00 UTC.
  virtual std::int64_t RegisterDate() const = 0;
  /// Counts one more session and saves the profile at once.
  virtual void StartNewSession() = 0;
  /// Deletes the stored profile and empties this one in memory (nothing is saved).
  virtual void DeleteAllData() = 0;
};

}  // namespace TolvarGames::Analytics
