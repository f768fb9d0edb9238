#include "engine/core/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <random>
#include <system_error>

#include "engine/core/Engine.h"

namespace dreeve {

namespace {
std::function<void(const std::filesystem::path&)>& BeforeRenameHook() {
  static std::function<void(const std::filesystem::path&)> hook;
  return hook;
}

void SetError(std::string* error, std::string text) {
  if (error != nullptr) *error = std::move(text);
}

const char* KindOfFile(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// Closes the descriptor on every way out.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

// Where an open descriptor really points, every link resolved: the kernel's own answer, so no
// link swapped in after the open can mislead the check.
std::optional<std::filesystem::path> OpenedPath(int fd) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
  if (ec) return std::nullopt;
  return p;
}

bool LiesInside(const std::filesystem::path& folder, const std::filesystem::path& resolved) {
  const std::filesystem::path rel = resolved.lexically_relative(folder);
  return !rel.empty() && *rel.begin() != "..";
}

std::filesystem::path Resolved(const std::filesystem::path& p, std::error_code& ec) {
  std::filesystem::path absolute = std::filesystem::absolute(p, ec);
  if (ec) return {};
  return std::filesystem::weakly_canonical(absolute, ec);
}

// 16 hexadecimal digits from the system's random source: the temporary name of a write cannot be
// guessed beforehand, so nobody can plant a file or a link under it.
std::string RandomSuffix() {
  std::uint64_t bits = 0;
  if (::getrandom(&bits, sizeof bits, 0) != static_cast<ssize_t>(sizeof bits)) {
    std::random_device device;
    bits = (static_cast<std::uint64_t>(device()) << 32) ^ device();
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(bits));
  return text;
}

constexpr std::size_t kRandomDigits = 16;
constexpr std::string_view kTemporaryEnding = ".tmp";

// "<file>.<16 lower-case hexadecimal digits>.tmp", with a file name before it: the names
// `TemporaryPathFor` gives, and nothing else.
bool IsTemporaryName(std::string_view name) {
  const std::size_t tail = 1 + kRandomDigits + kTemporaryEnding.size();
  if (name.size() <= tail || !name.ends_with(kTemporaryEnding)) return false;
  const std::string_view digits = name.substr(name.size() - kTemporaryEnding.size() - kRandomDigits, kRandomDigits);
  if (name[name.size() - tail] != '.') return false;
  for (char c : digits)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}
}  // namespace

std::filesystem::path Files::PersistentDataPath() {
  if (Engine* engine = Engine::TryCurrent()) return engine->Info().persistentDataPath;
  return ".";
}

std::string_view Files::StripByteOrderMark(std::string_view text) {
  if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF && static_cast<unsigned char>(text[1]) == 0xBB &&
      static_cast<unsigned char>(text[2]) == 0xBF)
    text.remove_prefix(3);
  return text;
}

std::string Files::ReadableSize(std::uintmax_t bytes) {
  static constexpr const char* kUnits[] = {"KiB", "MiB", "GiB", "TiB"};
  if (bytes < 1024) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
  double value = static_cast<double>(bytes);
  std::size_t unit = 0;
  for (value /= 1024; value >= 1024 && unit + 1 < std::size(kUnits); value /= 1024) ++unit;
  char text[32];
  if (value == std::floor(value))
    std::snprintf(text, sizeof text, "%.0f %s", value, kUnits[unit]);
  else
    std::snprintf(text, sizeof text, "%.1f %s", value, kUnits[unit]);
  return text;
}

bool Files::ResolvesInside(const std::filesystem::path& folder, const std::filesystem::path& path, std::string* error) {
  std::error_code ec;
  const std::filesystem::path root = Resolved(folder, ec);
  if (ec) {
    SetError(error, "cannot resolve " + folder.string() + ": " + ec.message());
    return false;
  }
  const std::filesystem::path target = Resolved(path, ec);
  if (ec) {
    SetError(error, "cannot resolve " + path.string() + ": " + ec.message());
    return false;
  }
  if (LiesInside(root, target)) return true;
  SetError(error, path.string() + " leads to " + target.string() + ", outside " + root.string());
  return false;
}

std::optional<std::string> Files::ReadAllText(const std::filesystem::path& path, std::string* error,
                                              const FileReadLimits& limits) {
  // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer; the
  // file type is checked on the open descriptor before anything is read.
  const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (fd.Get() < 0) {
    SetError(error, "cannot open " + path.string() + ": " + std::strerror(errno));
    return std::nullopt;
  }
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0) {
    SetError(error, "cannot read " + path.string() + ": " + std::strerror(errno));
    return std::nullopt;
  }
  if (!S_ISREG(info.st_mode)) {
    SetError(error, "cannot read " + path.string() + ": it is " + KindOfFile(info.st_mode) + ", not a regular file");
    return std::nullopt;
  }
  if (!limits.inside.empty()) {
    std::error_code ec;
    const std::filesystem::path root = Resolved(limits.inside, ec);
    std::optional<std::filesystem::path> opened = OpenedPath(fd.Get());
    if (!opened) opened = Resolved(path, ec);
    if (ec || !LiesInside(root, *opened)) {
      SetError(error,
               "cannot read " + path.string() + ": it leads to " + opened->string() + ", outside " + root.string());
      return std::nullopt;
    }
  }
  const auto tooLarge = [&](std::uintmax_t size) {
    SetError(error, "cannot read " + path.string() + ": it holds " + ReadableSize(size) + ", more than the " +
                        ReadableSize(limits.maxBytes) + " such a file may have");
    return std::nullopt;
  };
  const auto size = static_cast<std::uintmax_t>(info.st_size);
  if (size > limits.maxBytes) return tooLarge(size);

  std::string text;
  try {
    // The file may still grow while it is read: read at most one byte past the limit.
    text.resize(static_cast<std::size_t>(size) + 1);
    std::size_t used = 0;
    for (;;) {
      if (used == text.size()) {
        if (used > limits.maxBytes) return tooLarge(used);
        text.resize(std::min<std::uintmax_t>(limits.maxBytes + 1, text.size() * 2));
      }
      const ssize_t n = ::read(fd.Get(), text.data() + used, text.size() - used);
      if (n < 0) {
        if (errno == EINTR) continue;
        SetError(error, "cannot read " + path.string() + ": " + std::strerror(errno));
        return std::nullopt;
      }
      if (n == 0) break;
      used += static_cast<std::size_t>(n);
    }
    if (used > limits.maxBytes) return tooLarge(used);
    text.resize(used);
  } catch (const std::bad_alloc&) {
    SetError(error, "cannot read " + path.string() + ": not enough memory for " + ReadableSize(size));
    return std::nullopt;
  }
  const std::string_view stripped = StripByteOrderMark(text);
  if (stripped.size() != text.size()) text.erase(0, text.size() - stripped.size());
  return text;
}

std::filesystem::path Files::TemporaryPathFor(const std::filesystem::path& path) {
  std::filesystem::path temp = path;
  temp += "." + RandomSuffix() + ".tmp";
  return temp;
}

bool Files::WriteAllTextAtomic(const std::filesystem::path& path, std::string_view text, std::string* error) {
  std::error_code ec;
  if (path.has_parent_path()) {
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
      SetError(error, "cannot create " + path.parent_path().string() + ": " + ec.message());
      return false;
    }
  }
  // Exclusive creation that refuses a link: whatever lies under the chosen name (a file, a link
  // planted by someone else) makes this try fail instead of being written through; a clash with
  // a random name is only bad luck, so another name is tried. The file stays locked until it has
  // been renamed, so that a start cleaning up after a killed run (`RemoveStaleTemporaries`) leaves
  // it alone; a file the cleaning removed before the lock was taken has no name left, and another
  // is made.
  constexpr int kAttempts = 8;
  std::filesystem::path temp;
  int fd = -1;
  for (int attempt = 0; attempt < kAttempts && fd < 0; ++attempt) {
    temp = TemporaryPathFor(path);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
      if (errno != EEXIST) break;
      continue;
    }
    struct stat info {};
    if (::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &info) != 0 || info.st_nlink == 0) {
      ::close(fd);
      fd = -1;
      errno = EEXIST;
    }
  }
  if (fd < 0) {
    SetError(error, "cannot create " + temp.string() + ": " + std::strerror(errno));
    return false;
  }
  const FileDescriptor owned(fd);
  auto fail = [&](std::string reason) {
    std::filesystem::remove(temp, ec);
    SetError(error, std::move(reason));
    return false;
  };
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("cannot write " + temp.string() + ": " + std::strerror(errno));
    }
    written += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) return fail("cannot flush " + temp.string() + ": " + std::strerror(errno));
  if (auto& hook = BeforeRenameHook()) {
    try {
      hook(temp);
    } catch (const std::exception& e) {
      return fail(std::string("write interrupted: ") + e.what());
    }
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) return fail("cannot replace " + path.string() + ": " + ec.message());
  // The rename itself is made durable by flushing the folder.
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

std::size_t Files::RemoveStaleTemporaries(const std::filesystem::path& folder) {
  std::size_t removed = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::filesystem::path& candidate = it->path();
    if (!IsTemporaryName(candidate.filename().native())) continue;
    // Opened without following a link and without blocking, and checked on the descriptor: only
    // a regular file of that name is a leftover of a write.
    const FileDescriptor fd(::open(candidate.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
    if (fd.Get() < 0) continue;
    struct stat opened {};
    if (::fstat(fd.Get(), &opened) != 0 || !S_ISREG(opened.st_mode)) continue;
    // A write in progress holds the lock; a killed one held it no longer.
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) continue;
    struct stat named {};
    if (::lstat(candidate.c_str(), &named) != 0 || named.st_ino != opened.st_ino || named.st_dev != opened.st_dev)
      continue;
    if (::unlink(candidate.c_str()) == 0) ++removed;
  }
  return removed;
}

void Files::SetBeforeRenameHookForTests(std::function<void(const std::filesystem::path&)> hook) {
  BeforeRenameHook() = std::move(hook);
}

}  // namespace dreeve
