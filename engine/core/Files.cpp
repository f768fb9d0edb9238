#include "engine/core/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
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

std::optional<std::string> Files::ReadAllText(const std::filesystem::path& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    SetError(error, "cannot open " + path.string() + ": " + std::strerror(errno));
    return std::nullopt;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) {
    SetError(error, "cannot read " + path.string());
    return std::nullopt;
  }
  std::string text = buffer.str();
  const std::string_view stripped = StripByteOrderMark(text);
  if (stripped.size() != text.size()) text.erase(0, text.size() - stripped.size());
  return text;
}

std::filesystem::path Files::TemporaryPathFor(const std::filesystem::path& path) {
  std::filesystem::path temp = path;
  temp += "." + std::to_string(::getpid()) + ".tmp";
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
  const std::filesystem::path temp = TemporaryPathFor(path);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    SetError(error, "cannot create " + temp.string() + ": " + std::strerror(errno));
    return false;
  }
  auto fail = [&](std::string reason) {
    ::close(fd);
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
  if (::close(fd) != 0) {
    std::filesystem::remove(temp, ec);
    SetError(error, "cannot close " + temp.string() + ": " + std::strerror(errno));
    return false;
  }
  if (auto& hook = BeforeRenameHook()) {
    try {
      hook(temp);
    } catch (const std::exception& e) {
      std::filesystem::remove(temp, ec);
      SetError(error, std::string("write interrupted: ") + e.what());
      return false;
    }
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    const std::string reason = "cannot replace " + path.string() + ": " + ec.message();
    std::filesystem::remove(temp, ec);
    SetError(error, reason);
    return false;
  }
  // The rename itself is made durable by flushing the folder.
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

void Files::SetBeforeRenameHookForTests(std::function<void(const std::filesystem::path&)> hook) {
  BeforeRenameHook() = std::move(hook);
}

}  // namespace dreeve
