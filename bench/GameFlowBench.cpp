// The start-up and the level on the bundled content: how long the launch takes to reach the
// first gameplay frame, and what one frame of the level costs while the player walks.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/dreeve/GameStatus.h"
#include "engine/content/ContentCatalog.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/UISystem.h"

extern char** environ;

namespace dreeve {
namespace {

const std::filesystem::path kContent = std::filesystem::path(DREEVE_SOURCE_DIR) / "content";

/// A launch on the bundled content with the consent already given, on a data folder of its own.
class Launch {
 public:
  explicit Launch(const std::string& name) : data(std::filesystem::temp_directory_path() / ("dreeve-bench-" + name)) {
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    engine = std::make_unique<Engine>();
    engine->Info().persistentDataPath = data.string();
    Preferences::SetInt("PrivacyPolicyAcepted", 1);
  }
  ~Launch() {
    engine.reset();
    std::filesystem::remove_all(data);
  }
  /// Boots and runs frames until gameplay runs with the player; returns the frames it took.
  int RunToGameplay() {
    engine->System<PhysicsWorld>().LoadProjectSettings(kContent / "project.json");
    auto& catalog = engine->System<ContentCatalog>();
    catalog.Open(kContent);
    catalog.LoadScene(catalog.FirstScene()->key);
    int frames = 0;
    while (!app::ReadGameStatus().InGameplay() && frames < 6000) {
      engine->Tick(1.f / 60.f);
      ++frames;
    }
    return frames;
  }

  std::filesystem::path data;
  std::unique_ptr<Engine> engine;
};

// From an empty engine to the first gameplay frame: catalog, first scene, global scope, the
// start-up states, the level scene, its scope and the player. Frames are simulated at 1/60 s,
// so the time is the work, not the frames' length. Making and removing the data folder and the
// engine around it are not part of a launch and are left out of the time.
void BM_LaunchToFirstGameplayFrame(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  int frames = 0;
  for (auto _ : state) {
    Launch launch("launch");
    const auto start = std::chrono::steady_clock::now();
    frames = launch.RunToGameplay();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (frames >= 6000) state.SkipWithError("the bundled content never reached gameplay");
  }
  state.counters["frames"] = frames;
}
BENCHMARK(BM_LaunchToFirstGameplayFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// From launching the program to its first gameplay frame: process start, static set-up, the
// content and the start-up, as a player meets it (the consent given in an earlier run). The clock
// starts just before the program's process is spawned (directly, no shell in between) and stops
// when its "gameplay started" line arrives through the pipe (the program flushes it), not at the
// end of the run and its save.
void BM_ProcessStartToFirstGameplayFrame(benchmark::State& state) {
  const auto data = std::filesystem::temp_directory_path() / "dreeve-bench-process";
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  std::ofstream(data / "Preferences.json") << R"({"PrivacyPolicyAcepted": {"int": 1}})";
  std::vector<std::string> args = {DREEVE_BINARY, "--content", kContent.string(), "--data", data.string(),
                                   "--frames",    "10"};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  for (auto _ : state) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
      state.SkipWithError("cannot make a pipe");
      break;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    pid_t child = 0;
    const auto start = std::chrono::steady_clock::now();
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
      close(pipeEnds[0]);
      state.SkipWithError("cannot launch dreeve");
      break;
    }
    FILE* program = fdopen(pipeEnds[0], "r");
    bool reached = false;
    char line[512];
    while (program != nullptr && std::fgets(line, sizeof line, program) != nullptr) {
      if (!reached && std::string(line).find("gameplay started") != std::string::npos) {
        reached = true;
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      }
    }
    if (program != nullptr) std::fclose(program);
    int status = 0;
    waitpid(child, &status, 0);
    if (!reached) state.SkipWithError("the program never reached gameplay");
  }
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_ProcessStartToFirstGameplayFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// One frame of the bundled level with the player walking under the joystick (goal: < 0.1 ms).
void BM_FrameOfTheLevelWhileWalking(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Launch launch("frame");
  if (launch.RunToGameplay() >= 6000) {
    state.SkipWithError("the bundled content never reached gameplay");
    return;
  }
  // Let the HUD and the pools arrive, then hold the stick; turn it now and then so the walk
  // neither stops at the floor's edge nor settles into one direction.
  for (int i = 0; i < 30; ++i) launch.engine->Tick(1.f / 60.f);
  auto& ui = launch.engine->System<UISystem>();
  const Vector2 directions[] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
  int frame = 0;
  ui.HoldJoystick(directions[0]);
  for (auto _ : state) {
    if (++frame % 60 == 0) ui.HoldJoystick(directions[(frame / 60) % 4]);
    launch.engine->Tick(1.f / 60.f);
  }
  const app::GameStatus status = app::ReadGameStatus();
  if (!status.InGameplay()) state.SkipWithError("the player was lost while walking");
}
BENCHMARK(BM_FrameOfTheLevelWhileWalking)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dreeve
