#pragma once

#include <string>

namespace SaveLoad {

/// What a file filter's reset appends to the name of each save file it takes out of the game's
/// reach. The kept name ends in neither ".save" nor ".json", so no listing ever reads it back.
inline constexpr const char* UNREADABLE_SUFFIX = ".unreadable";

/// Renames the file at `path` to `path` + ".unreadable", replacing a file kept there by an earlier
/// reset (one generation is kept), and logs a warning naming both paths. Throws
/// `std::filesystem::filesystem_error` when the file cannot be renamed; it then stays where it was.
/// Returns the kept path.
std::string KeepAsUnreadable(const std::string& path);

}  // namespace SaveLoad
