#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "game/analytics/IPlayerProfile.h"

namespace TolvarGames::Analytics {

class IUserIdProvider;

/// The player profile, stored as "PlayerProfile.json" in the persistent data folder: one line of
/// JSON, {"UserId": text, "SessionIndex": 32-bit integer, "RegisterDate": 64-bit integer}.
///
/// Construction reads the file. A missing file gives a new profile (user id from the provider,
/// index 0, register date now) that is saved at once. So does a file that cannot be taken: empty,
/// malformed (not a JSON object, or a member of the wrong type), not a regular file, larger than
/// `kMaxFileBytes`, leading out of the data folder through a link, or failing to read for any
/// other reason; then one warning names the file and the reason, so that the lost user id shows. An object lacking
/// members is taken as it reads (empty user id, zeros). Every save replaces the file atomically (a crash leaves the old
/// or the new file whole); a save that fails is logged as an error and the profile goes on in
/// memory, so an unwritable data folder never stops the game. Main thread only.
class PlayerProfile : public IPlayerProfile {
 public:
  static constexpr const char* FILE_NAME = "PlayerProfile.json";
  /// Largest profile file read (the game writes about 100 bytes).
  static constexpr std::uintmax_t kMaxFileBytes = 1ull << 20;

  /// Loads or creates the profile in the current persistent data folder. Does not throw.
  explicit PlayerProfile(IUserIdProvider& userIdProvider);

  const std::string& UserId() const override { return userId; }
  int SessionIndex() const override { return sessionIndex; }
  std::int64_t RegisterDate() const override { return registerDate; }
  /// The session index goes up by 1, stopping at the largest int, and the file is saved.
  void StartNewSession() override;
  void DeleteAllData() override;

  bool IsProfileFileExist() const;
  const std::filesystem::path& FilePath() const { return filePath; }

 private:
  bool TryLoad(std::string& why);
  void Save();

  std::filesystem::path filePath;
  std::string userId;
  int sessionIndex = 0;
  std::int64_t registerDate = 0;
};

}  // namespace TolvarGames::Analytics
