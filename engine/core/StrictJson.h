#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace dreeve {

/// Why a text is not JSON the game's readers take. `what()` reads "<path>: <message>", or the
/// message alone when `Path()` is empty (the text as a whole).
class StrictJsonError : public std::runtime_error {
 public:
  StrictJsonError(std::string path, std::string message, bool malformed);

  /// Where in the text, written as every reader of the project writes field paths
  /// ("entries[2].key"); empty for an error of the whole text.
  const std::string& Path() const { return path_; }
  /// The reason alone: the library's description of malformed text (with line and column), or
  /// "the key 'x' is given twice".
  const std::string& Message() const { return message_; }
  /// True when the text is not well-formed JSON at all (the path is then empty).
  bool Malformed() const { return malformed_; }

 private:
  std::string path_, message_;
  bool malformed_;
};

/// The JSON reader of files people may edit by hand (content, the profile, preferences, input
/// scripts). It takes what nlohmann-json takes, except a key given twice in one object: the
/// library would keep the last of the two without a word, so an edit further down a file would
/// silently undo one above it.
class StrictJson {
 public:
  /// The document of `text`. Throws `StrictJsonError`: for text that is not well-formed JSON
  /// (empty or blank text included), and for a key given twice, at the path of the second one.
  /// Recurses nowhere, however deep the text nests.
  static nlohmann::json Parse(std::string_view text);
};

}  // namespace dreeve
