#pragma once

#include <iosfwd>

namespace dreeve {
class Engine;
}

namespace dreeve::app {

struct ProgramOptions;

/// Loads the content and boots its first scene into `engine`. Returns false (after writing the
/// reason to `err`) when the content cannot be booted; the program then exits with 1.
bool BootContent(Engine& engine, const ProgramOptions& options, std::ostream& err);

}  // namespace dreeve::app
