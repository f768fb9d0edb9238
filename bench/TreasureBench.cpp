// The bundled level while the player digs: one frame with the Chest site being dug, its extra
// drops and partly-dug object, then the chest jumping and lying in the spawner's table (goal: a
// frame under 0.1 ms, as every frame of the level).

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/dreeve/GameStatus.h"
#include "app/dreeve/TreasureStatus.h"
#include "bench/support/BundledGame.h"
#include "engine/content/ContentCatalog.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/UISystem.h"

namespace dreeve {
namespace {

const std::filesystem::path kContent = std::filesystem::path(DREEVE_SOURCE_DIR) / "content";

/// The bundled game with the consent given, on a data folder of its own, run to gameplay.
class DiggingLevel : public bench::BundledGame {
 public:
  DiggingLevel() : BundledGame(kContent, "dreeve-bench-treasure") {}
};

// The player steps north-east to the Chest site and digs it; the frames are timed from the first swing
// on: the digging, the drops, the chest's jump and the chest lying. Each batch of frames starts
// over on a fresh level, so every timed frame is one of that sequence.
void BM_FrameOfTheLevelWhileDigging(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  constexpr int kFrames = 360;  // six seconds: the four hits, the jump and the chest lying
  for (auto _ : state) {
    DiggingLevel level;
    auto& ui = level.engine->System<UISystem>();
    ui.HoldJoystick(Vector2(0.7071f, 0.7071f));
    for (int i = 0; i < 15; ++i) level.Tick();
    ui.HoldJoystick(Vector2(0, 0));
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) level.Tick();
    // The time of one frame of the sequence, on average.
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kFrames);
    if (app::DescribeTreasureStatus() != " chests=1") {
      state.SkipWithError("the Chest site gave no chest");
      break;
    }
  }
}
BENCHMARK(BM_FrameOfTheLevelWhileDigging)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(10);

}  // namespace
}  // namespace dreeve
