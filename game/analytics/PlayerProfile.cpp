/*
 * Keeps the player's id, session count and register date in memory and mirrors them to one JSON
 * file. The constructor either loads that file or makes new values and saves them. Loading reads
 * into locals and assigns the members only after all checks, so a rejected file leaves no
 * half-read values behind. Each new session raises the count and rewrites the whole file.
 */
#include "game/analytics/PlayerProfile.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/StrictJson.h"
#include "game/analytics/DateTimeExtensions.h"
#include "game/analytics/IUserIdProvider.h"

namespace TolvarGames::Analytics {

PlayerProfile::PlayerProfile(IUserIdProvider& userIdProvider)
    : filePath(dreeve::Files::PersistentDataPath() / FILE_NAME) {
  if (IsProfileFileExist()) {
    std::string why;
    try {
      // A successful load returns before the creation code below, so a good file is not rewritten
      // at construction.
      if (TryLoad(why)) return;
    } catch (const std::exception& e) {
      why = e.what();  // memory running out, among others: the file is replaced all the same
    }
    dreeve::Log::Warning("[Analytics] The player profile " + filePath.string() + " cannot be read (" + why +
                         "); a new profile with a new user id replaces it");
  }
  userId = userIdProvider.Provide();
  sessionIndex = 0;
  registerDate = DateTimeExtensions::UtcMilliSeconds();
  Save();
}

bool PlayerProfile::TryLoad(std::string& why) {
  const std::optional<std::string> text =
      dreeve::Files::ReadAllText(filePath, &why, {kMaxFileBytes, filePath.parent_path()});
  if (!text) return false;
  nlohmann::json json;
  try {
    json = dreeve::StrictJson::Parse(*text);
  } catch (const dreeve::StrictJsonError& e) {
    why = e.Malformed() ? "not well-formed JSON (" + e.Message() + ")" : e.what();
    return false;
  }
  // Set in advance as the reason for each plain "return false" below. It stays set on success too,
  // and the caller reads it only after a failure.
  why = "not a JSON object with a text \"UserId\" and whole numbers \"SessionIndex\" and \"RegisterDate\"";
  if (!json.is_object()) return false;

  std::string readUserId;
  int readSessionIndex = 0;
  std::int64_t readRegisterDate = 0;
  if (auto it = json.find("UserId"); it != json.end()) {
    if (!it->is_string()) return false;
    readUserId = it->get<std::string>();
  }
  if (auto it = json.find("SessionIndex"); it != json.end()) {
    if (!it->is_number_integer()) return false;
    // Compared as unsigned first: 18446744073709551615 converted straight to a signed 64-bit value
    // would become -1 and pass the range check below.
    if (it->is_number_unsigned() && it->get<std::uint64_t>() > std::numeric_limits<int>::max()) return false;
    const auto value = it->get<std::int64_t>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return false;
    readSessionIndex = static_cast<int>(value);
  }
  if (auto it = json.find("RegisterDate"); it != json.end()) {
    if (!it->is_number_integer()) return false;
    // The same guard for 64 bits: 9223372036854775808, one past the largest value, is refused
    // instead of being read as a negative date.
    if (it->is_number_unsigned() && it->get<std::uint64_t>() > std::numeric_limits<std::int64_t>::max()) return false;
    readRegisterDate = it->get<std::int64_t>();
  }
  userId = std::move(readUserId);
  sessionIndex = readSessionIndex;
  registerDate = readRegisterDate;
  return true;
}

void PlayerProfile::Save() {
  // The ordered type writes the members in the order of these lines; the plain JSON type would
  // sort them by name.
  nlohmann::ordered_json json;
  json["UserId"] = userId;
  json["SessionIndex"] = sessionIndex;
  json["RegisterDate"] = registerDate;
  std::string error;
  if (!dreeve::Files::WriteAllTextAtomic(filePath, json.dump(), &error))
    dreeve::Log::Error("[Analytics] Cannot save the player profile: " + error);
}

void PlayerProfile::StartNewSession() {
  // A count at its largest value (only a hand-edited file gets there) stays there rather than
  // wrapping to a negative index that analytics would receive.
  if (sessionIndex < std::numeric_limits<int>::max()) ++sessionIndex;
  Save();
}

void PlayerProfile::DeleteAllData() {
  std::error_code error;
  // A missing file is not an error here. The values in memory are cleared even when the removal
  // fails, and no new user id is asked for.
  std::filesystem::remove(filePath, error);
  if (error) dreeve::Log::Error("[Analytics] Cannot delete " + filePath.string() + ": " + error.message());
  userId.clear();
  sessionIndex = 0;
  registerDate = 0;
}

bool PlayerProfile::IsProfileFileExist() const {
  std::error_code error;
  // This overload reports a failure through the error code instead of throwing, and a path that
  // cannot be examined counts as no file.
  return std::filesystem::exists(filePath, error);
}

}  // namespace TolvarGames::Analytics
