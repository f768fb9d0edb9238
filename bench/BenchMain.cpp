// The one main of every benchmark program: the game's registration call, then the benchmarks.
#include <benchmark/benchmark.h>

#include "engine/content/Registries.h"
#include "engine/content/TypeRegistry.h"
#include "engine/di/InjectionRegistry.h"
#include "game/game_flow/GameFlowRegistration.h"

int main(int argc, char** argv) {
  dreeve::Registries registries(dreeve::TypeRegistry::Global(), &dreeve::InjectionRegistry::Global());
  GameFlow::RegisterGameFlow(registries);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
