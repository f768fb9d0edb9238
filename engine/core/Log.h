#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace dreeve {

class Object;

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string message;  ///< the text as the game wrote it, tags included
  std::string context;  ///< name of the context object, or empty
  /// "/"-path of the context object from its root ("TileMap/Tiles/Tile_3"), or empty; for tools
  /// that name the object of a finding.
  std::string contextPath;
};

/// The engine log. Lines go to standard error through spdlog and to every live `LogCapture`.
/// Libraries write their own bracketed tag at the start of the message ("[TileMap] ...").
///
/// Safe to write from any thread (the HTTP client's worker logs its outcomes): each line is
/// written whole and reaches every capture. A `context` object may only be given on the main
/// thread, since naming it reads the scene.
///
/// A message longer than `kMaxMessageBytes` (one quoting a huge text from a file) keeps its start
/// and its end and says how much of its middle was left out.
namespace Log {
/// Longest message written, in bytes.
inline constexpr std::size_t kMaxMessageBytes = 2048;
void Info(std::string_view message, const Object* context = nullptr);
void Warning(std::string_view message, const Object* context = nullptr);
void Error(std::string_view message, const Object* context = nullptr);
void Write(LogLevel level, std::string_view message, const Object* context = nullptr);
/// Silences standard error output (captures still receive every line). Used by tests and benchmarks.
void SetConsoleEnabled(bool enabled);
}  // namespace Log

/// Records every log line written while it lives, from any thread. For tests and the program's
/// start-up watch. Every member may be called while other threads write.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  /// A copy of the lines recorded so far, in the order they were written.
  std::vector<LogEntry> Entries() const;
  /// The lines from index `first` on (none when there are fewer), for readers that look at each
  /// line once.
  std::vector<LogEntry> EntriesFrom(std::size_t first) const;
  /// Number of lines of that level whose message contains `text`.
  int Count(LogLevel level, std::string_view text = {}) const;
  bool Contains(std::string_view text) const;
  void Clear();

 private:
  friend void Log::Write(LogLevel, std::string_view, const Object*);
  std::vector<LogEntry> entries_;
};

}  // namespace dreeve
