#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace dreeve {

/// The key-value preferences store: integers, floats and text by key, kept in the file
/// "Preferences.json" of the persistent data folder. Every change is written through at once
/// (atomically, see `Files::WriteAllTextAtomic`), so it survives a crash or a restart.
///
/// The store is loaded on first use from the current persistent data folder and again whenever
/// that folder changes. A missing file is an empty store. A file that cannot be read (not a
/// regular file, larger than `kMaxFileBytes`, a link leading out of the data folder) or that is
/// malformed (not JSON, or not the flat map of {"int" | "float" | "string": value} entries the store
/// writes) is logged as a warning naming it and treated as empty; it is replaced at the next
/// change. A value read under a different kind than it was stored with gives the default. Main
/// thread only.
class Preferences {
 public:
  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.f);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  /// Writes the store (changes are written at once already; kept for callers that save explicitly).
  /// Returns false when the file could not be written (logged).
  static bool Save();
  /// Forgets the loaded store so that the next use reads the file again.
  static void Reload();
  /// The file the store uses now.
  static std::filesystem::path FilePath();

  static constexpr const char* kFileName = "Preferences.json";
  /// Largest preferences file read (a few keys take a few hundred bytes).
  static constexpr std::uintmax_t kMaxFileBytes = 1ull << 20;
};

}  // namespace dreeve
