#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace dreeve {

/// Reading and writing the program's own files (saves, profile, preferences, content).
/// Main thread only.
class Files {
 public:
  /// The persistent data folder: the current engine's `ApplicationInfo::persistentDataPath`
  /// (the program's `--data` option). "." when no engine exists.
  static std::filesystem::path PersistentDataPath();

  /// The whole file as UTF-8 text, a leading byte-order mark removed; nullopt when the file is
  /// missing or cannot be read (`error`, when given, receives the reason).
  static std::optional<std::string> ReadAllText(const std::filesystem::path& path, std::string* error = nullptr);
  /// Removes a leading UTF-8 byte-order mark.
  static std::string_view StripByteOrderMark(std::string_view text);

  /// Replaces the file's content with `text` so that a reader, or the next run after a crash,
  /// finds either the old file whole or the new one whole: the text goes to a temporary file in
  /// the same folder (its name ends in ".tmp", never in ".save" or ".json"), is flushed to disk,
  /// then renamed over the target. Creates missing parent folders. Returns false on failure
  /// (`error` receives the reason); the target is then unchanged.
  static bool WriteAllTextAtomic(const std::filesystem::path& path, std::string_view text,
                                 std::string* error = nullptr);
  /// The temporary name `WriteAllTextAtomic` uses for `path`.
  static std::filesystem::path TemporaryPathFor(const std::filesystem::path& path);

  /// Test hook: called after the temporary file is written and flushed, before the rename. A hook
  /// that throws aborts the write (the temporary file is removed, the target unchanged). Pass an
  /// empty function to remove it.
  static void SetBeforeRenameHookForTests(std::function<void(const std::filesystem::path& temporary)> hook);
};

}  // namespace dreeve
