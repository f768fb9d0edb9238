#include "app/dreeve/Program.h"
#include "engine/content/Registries.h"
#include "engine/content/TypeRegistry.h"
#include "engine/di/InjectionRegistry.h"
#include "game/game_flow/GameFlowRegistration.h"

int main(int argc, char** argv) {
  // The game's one registration call: every content type and injection method, before any content loads.
  dreeve::Registries registries(dreeve::TypeRegistry::Global(), &dreeve::InjectionRegistry::Global());
  GameFlow::RegisterGameFlow(registries);
  return dreeve::app::RunProgram(argc, argv);
}
