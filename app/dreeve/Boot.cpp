#include "app/dreeve/Boot.h"

#include "app/dreeve/Program.h"

namespace dreeve::app {

bool BootContent(Engine& /*engine*/, const ProgramOptions& /*options*/, std::ostream& /*err*/) {
  // No content loading yet: the run uses the engine's empty scene.
  return true;
}

}  // namespace dreeve::app
