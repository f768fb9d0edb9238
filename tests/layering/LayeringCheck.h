#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace dreeve::test {

/// One breach of the project's layering: where it is and what is wrong.
struct LayeringViolation {
  std::string file;  ///< path relative to the source root
  int line = 0;      ///< 1-based; 0 when the breach is not on a line (a declaration)
  std::string message;

  /// "file:line: message" (or "file: message").
  std::string ToString() const;
};

/// Checks the `#include "..."` lines of every source and header under the folders of the
/// project's targets against two lists:
/// - `targetsFile`: one line per target, "<target> <folder> <declared dependencies...>", as the
///   build writes it (cmake/DreeveTargets.cmake, `dreeve_write_layering`);
/// - the allowed edges: the first fenced block after the heading "## Layering" of
///   `architectureDoc`, one line per target, "<target>: <allowed targets...>", where a name ending
///   in "*" allows every target with that prefix.
/// A file belongs to the target whose folder is the longest prefix of its path; an included
/// project header the same way. Reported: an include of another target that the layering does not
/// allow, or that the including target does not declare; a declared dependency that the layering
/// does not allow; a target the layering does not list. Unreadable inputs are reported as
/// violations too, so a broken setup never passes.
std::vector<LayeringViolation> CheckLayering(const std::filesystem::path& sourceRoot,
                                             const std::filesystem::path& targetsFile,
                                             const std::filesystem::path& architectureDoc);

}  // namespace dreeve::test
