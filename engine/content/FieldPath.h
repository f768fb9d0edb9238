#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dreeve {

/// How every JSON reader of the project (content, saves) writes the place of a value in its
/// messages: "key" at the start, ".key" after, "[index]" for an element, e.g.
/// "children[0].components[1].size". Readers keep the path as they like (built as they go, or
/// only once an error is reported) and compose it with these two steps.
struct FieldPath {
  /// Appends a member key to `path`.
  static void AppendKey(std::string& path, std::string_view key) {
    if (!path.empty()) path += '.';
    path += key;
  }
  /// Appends a list index to `path`.
  static void AppendIndex(std::string& path, std::size_t index) {
    path += '[';
    path += std::to_string(index);
    path += ']';
  }
};

}  // namespace dreeve
