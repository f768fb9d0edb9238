/*
 * Builds the one-line text of a content error and also keeps its parts for separate use.
 */
#include "engine/content/ContentError.h"

#include <utility>

namespace dreeve {

namespace {
std::string Compose(const std::string& file, const std::string& path, const std::string& message) {
  std::string text = file.empty() ? std::string("<content>") : file;
  if (!path.empty()) text += ": " + path;
  text += ": " + message;
  return text;
}
}  // namespace

// The base class is initialised first, so Compose reads the strings before they are moved.
ContentError::ContentError(std::string file, std::string path, std::string message)
    : std::runtime_error(Compose(file, path, message)),
      file_(std::move(file)),
      path_(std::move(path)),
      message_(std::move(message)) {}

}  // namespace dreeve
