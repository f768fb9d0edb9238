/*
 * Sends each log line to standard error and then to the registered captures. Write is the one
 * path: it shortens a long message, names the context object, prints, and appends an entry to each
 * capture under the shared mutex. Captures register themselves when constructed and leave when
 * destroyed, and their readers take the same mutex, so they never see a list that is being
 * changed.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <mutex>

#include "engine/core/GameObject.h"

namespace dreeve {
namespace {

// One lock for the list of captures and their entries: lines come from the main thread and from
// the HTTP client's worker, and a capture may go while the worker writes.
std::mutex& CaptureMutex() {
  static std::mutex mutex;
  return mutex;
}

// Callers must hold CaptureMutex. Being a function-local static, the list is built on first use,
// so even a capture made during static initialisation finds it ready.
std::vector<LogCapture*>& Captures() {
  static std::vector<LogCapture*> captures;
  return captures;
}

// Atomic because Write reads it before taking the capture lock.
std::atomic<bool>& ConsoleEnabled() {
  static std::atomic<bool> enabled{true};
  return enabled;
}

spdlog::logger& Console() {
  static std::shared_ptr<spdlog::logger> logger = [] {
    auto l = std::make_shared<spdlog::logger>("dreeve", std::make_shared<spdlog::sinks::stderr_sink_mt>());
    l->set_pattern("%L %v");
    return l;
  }();
  return *logger;
}

std::string ContextName(const Object* context) {
  if (context == nullptr) return {};
  if (auto* go = dynamic_cast<const GameObject*>(context)) return go->Name();
  if (auto* c = dynamic_cast<const Component*>(context)) {
    if (c->gameObject() != nullptr) return c->gameObject()->Name();
  }
  return {};
}

std::string ContextPath(const Object* context) {
  const GameObject* go = dynamic_cast<const GameObject*>(context);
  if (go == nullptr)
    if (auto* c = dynamic_cast<const Component*>(context)) go = c->gameObject();
  std::string path;
  // Walks up to the root, putting each parent in front: "Tile_3", then "Tiles/Tile_3", then
  // "TileMap/Tiles/Tile_3".
  for (; go != nullptr; go = go->Parent()) path = path.empty() ? go->Name() : go->Name() + "/" + path;
  return path;
}

// Where a cut may fall: not inside a UTF-8 sequence.
std::size_t CharacterStart(std::string_view text, std::size_t at) {
  while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
  return at;
}

// The start (the tag and what the line is about) and the end (often the consequence) of a message
// too long to write whole.
std::string Shortened(std::string_view message) {
  // The message must be longer than kMaxMessageBytes, or the subtraction from its size could wrap
  // around. The 64 bytes held back leave room for the note in the middle. For 5000 ASCII bytes the
  // head is 1472 bytes, the tail starts at 4488, and 3016 are reported left out.
  constexpr std::size_t kTail = Log::kMaxMessageBytes / 4;
  const std::size_t headEnd = CharacterStart(message, Log::kMaxMessageBytes - kTail - 64);
  const std::size_t tailStart = CharacterStart(message, message.size() - kTail);
  return std::string(message.substr(0, headEnd)) + " [... " + std::to_string(tailStart - headEnd) +
         " bytes left out ...] " + std::string(message.substr(tailStart));
}

}  // namespace

namespace Log {

void Write(LogLevel level, std::string_view message, const Object* context) {
  // Declared outside the branch because message becomes a view into it and is used until the end
  // of the call.
  std::string shortened;
  if (message.size() > kMaxMessageBytes) {
    shortened = Shortened(message);
    message = shortened;
  }
  std::string ctx = ContextName(context);
  if (ConsoleEnabled()) {
    const auto lvl = level == LogLevel::Info      ? spdlog::level::info
                     : level == LogLevel::Warning ? spdlog::level::warn
                                                  : spdlog::level::err;
    if (ctx.empty()) {
      // The message goes in as an argument, not as the format string, so braces in it are printed
      // as they are.
      Console().log(lvl, "{}", message);
    } else {
      Console().log(lvl, "{} (at {})", message, ctx);
    }
  }
  // Taken after the console output, so that a slow terminal does not hold up threads reading
  // captures.
  std::lock_guard lock(CaptureMutex());
  if (Captures().empty()) return;
  // The path is composed only once a capture is known to want it.
  const std::string path = ContextPath(context);
  for (LogCapture* c : Captures()) c->entries_.push_back({level, std::string(message), ctx, path});
}

void Info(std::string_view message, const Object* context) {
  Write(LogLevel::Info, message, context);
}
void Warning(std::string_view message, const Object* context) {
  Write(LogLevel::Warning, message, context);
}
void Error(std::string_view message, const Object* context) {
  Write(LogLevel::Error, message, context);
}
void SetConsoleEnabled(bool enabled) {
  ConsoleEnabled() = enabled;
}

}  // namespace Log

LogCapture::LogCapture() {
  std::lock_guard lock(CaptureMutex());
  Captures().push_back(this);
}

LogCapture::~LogCapture() {
  std::lock_guard lock(CaptureMutex());
  // Once this lock is released, no Write can still reach this capture, so its entries may be
  // destroyed.
  std::erase(Captures(), this);
}

std::vector<LogEntry> LogCapture::Entries() const {
  // The copy is made under the lock, since a concurrent Write may reallocate the vector.
  std::lock_guard lock(CaptureMutex());
  return entries_;
}

std::vector<LogEntry> LogCapture::EntriesFrom(std::size_t first) const {
  std::lock_guard lock(CaptureMutex());
  // Keeps the iterator below from passing the end, as when Clear has emptied the list since the
  // reader last noted its index.
  if (first >= entries_.size()) return {};
  return std::vector<LogEntry>(entries_.begin() + static_cast<std::ptrdiff_t>(first), entries_.end());
}

void LogCapture::Clear() {
  std::lock_guard lock(CaptureMutex());
  entries_.clear();
}

int LogCapture::Count(LogLevel level, std::string_view text) const {
  std::lock_guard lock(CaptureMutex());
  // An empty text is found in every message, so leaving it out counts all lines of the level.
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
    return e.level == level && e.message.find(text) != std::string::npos;
  }));
}

bool LogCapture::Contains(std::string_view text) const {
  std::lock_guard lock(CaptureMutex());
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const LogEntry& e) { return e.message.find(text) != std::string::npos; });
}

}  // namespace dreeve
