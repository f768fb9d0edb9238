#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace dreeve {

/// What a read of one of the program's own files accepts.
struct FileReadLimits {
  /// The size limit of a read that names none.
  static constexpr std::uintmax_t kDefaultMaxBytes = 64ull << 20;

  FileReadLimits(std::uintmax_t maxBytes = kDefaultMaxBytes, std::filesystem::path inside = {})
      : maxBytes(maxBytes), inside(std::move(inside)) {}

  /// Largest file read; a larger one is refused with an error that states the limit.
  std::uintmax_t maxBytes;
  /// When not empty: the file, once every symbolic link on its way is resolved, must lie inside
  /// this folder (also resolved); a file elsewhere is refused.
  std::filesystem::path inside;
};

/// Reading and writing the program's own files (saves, profile, preferences, content).
/// Main thread only.
class Files {
 public:
  /// The persistent data folder: the current engine's `ApplicationInfo::persistentDataPath`
  /// (the program's `--data` option). "." when no engine exists.
  static std::filesystem::path PersistentDataPath();

  /// The whole file as UTF-8 text, a leading byte-order mark removed; nullopt when the file is
  /// missing or cannot be read (`error`, when given, receives the reason, naming the file).
  /// Only a regular file is read: a FIFO, a device, a socket or a folder is refused at once,
  /// without waiting for a writer. A file larger than `limits.maxBytes`, or one that resolves
  /// outside `limits.inside`, is refused too. Never throws.
  static std::optional<std::string> ReadAllText(const std::filesystem::path& path, std::string* error = nullptr,
                                                const FileReadLimits& limits = {});
  /// Removes a leading UTF-8 byte-order mark.
  static std::string_view StripByteOrderMark(std::string_view text);

  /// Whether `path`, with every symbolic link on its way resolved (a missing tail is taken as
  /// written), lies inside `folder`, resolved the same way. `error`, when given, receives why not.
  static bool ResolvesInside(const std::filesystem::path& folder, const std::filesystem::path& path,
                             std::string* error = nullptr);

  /// A byte count for messages: "512 bytes", "64 KiB", "1.5 MiB".
  static std::string ReadableSize(std::uintmax_t bytes);

  /// Replaces the file's content with `text` so that a reader, or the next run after a crash,
  /// finds either the old file whole or the new one whole: the text goes to a temporary file in
  /// the same folder, is flushed to disk, then renamed over the target. The temporary file is
  /// created new (never an existing file, never through a symbolic link) under a name nobody can
  /// predict, ending in ".tmp" (never in ".save" or ".json"), readable by all and writable by the
  /// owner, and locked (`flock`) until it has been renamed. Creates missing parent folders.
  /// Returns false on failure (`error` receives the reason); the target is then unchanged.
  static bool WriteAllTextAtomic(const std::filesystem::path& path, std::string_view text,
                                 std::string* error = nullptr);
  /// A fresh temporary name of the kind `WriteAllTextAtomic` uses for `path`: beside it, with a
  /// random part, so each call gives another name.
  static std::filesystem::path TemporaryPathFor(const std::filesystem::path& path);

  /// Removes what writes killed before their rename left in `folder` (not in its subfolders): each
  /// regular file named "<file>.<16 lower-case hexadecimal digits>.tmp", as `TemporaryPathFor`
  /// names them, that no write holds locked. Links, folders and every other name are left alone.
  /// Returns how many files it removed; a file that cannot be removed stays. Never throws.
  static std::size_t RemoveStaleTemporaries(const std::filesystem::path& folder);

  /// Test hook: called after the temporary file is written and flushed, before the rename. A hook
  /// that throws aborts the write (the temporary file is removed, the target unchanged). Pass an
  /// empty function to remove it.
  static void SetBeforeRenameHookForTests(std::function<void(const std::filesystem::path& temporary)> hook);
};

}  // namespace dreeve
