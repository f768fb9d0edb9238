// The bundled level over the whole scripted playthrough (scripts/play-input.json, 80 simulated
// seconds, the script quitting at 77.5: consent, mining, paying, tiles, treasure, the fight, the
// regeneration, a restart, pause, quit):
// - BM_PlaythroughMeanFrame: the program's run in-process (`app::Run`, as `scripts/play` runs it),
//   its mean frame over every frame the script plays (goal: under 0.1 ms), from the run's own
//   "ran N frames ... in X ms" line, and the whole run's wall time over the same frames (start-up,
//   saves and the summary included);
// - BM_PlaythroughPeakMemory: the same run as a child process of its own (the `dreeve` binary),
//   its peak resident size as the kernel reports it when the child ends (`wait4`'s `ru_maxrss`),
//   so that nothing of the benchmark's own process counts (goal: under 64 MB).
// Each run starts on an empty data folder, so every run plays the same script from the consent on.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/dreeve/Program.h"
#include "engine/core/Log.h"

extern char** environ;

namespace dreeve {
namespace {

namespace fs = std::filesystem;
const fs::path kSource(DREEVE_SOURCE_DIR);
constexpr double kSeconds = 80;  // as scripts/play runs it

fs::path FreshData(const std::string& name) {
  const fs::path data = fs::temp_directory_path() / ("dreeve-bench-" + name);
  fs::remove_all(data);
  fs::create_directories(data);
  return data;
}

void BM_PlaythroughMeanFrame(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  const std::regex ran(R"(dreeve: ran (\d+) frames \([^)]*\) in (\d+) ms)");
  double loopMs = 0, wholeMs = 0;
  long long frames = 0;
  for (auto _ : state) {
    const fs::path data = FreshData("playthrough");
    app::ProgramOptions options;
    options.content = (kSource / "content").string();
    options.data = data.string();
    options.input = (kSource / "scripts/play-input.json").string();
    options.seconds = kSeconds;
    std::ostringstream out, err;
    const auto start = std::chrono::steady_clock::now();
    const int code = app::Run(options, out, err);
    const double whole = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    fs::remove_all(data);
    std::smatch match;
    const std::string text = out.str();
    if (code != 0 || !std::regex_search(text, match, ran)) {
      state.SkipWithError(("the playthrough failed: " + err.str()).c_str());
      break;
    }
    const long long runFrames = std::stoll(match[1]);
    const double runMs = std::stod(match[2]);
    frames += runFrames;
    loopMs += runMs;
    wholeMs += whole;
    state.SetIterationTime(runMs / 1e3 / static_cast<double>(runFrames));
  }
  if (frames == 0) return;
  state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
  state.counters["mean_frame_ms"] = loopMs / static_cast<double>(frames);
  state.counters["whole_run_per_frame_ms"] = wholeMs / static_cast<double>(frames);
}
BENCHMARK(BM_PlaythroughMeanFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5);

void BM_PlaythroughPeakMemory(benchmark::State& state) {
  const std::string binary = DREEVE_BINARY;
  const std::string content = (kSource / "content").string();
  const std::string input = (kSource / "scripts/play-input.json").string();
  const std::string seconds = std::to_string(kSeconds);
  long peakKiB = 0;
  for (auto _ : state) {
    const fs::path data = FreshData("playthrough-memory");
    const std::string dataArg = data.string();
    std::vector<char*> argv;
    std::string a0 = binary, a1 = "--content", a2 = content, a3 = "--data", a4 = dataArg, a5 = "--input", a6 = input,
                a7 = "--seconds", a8 = seconds;
    for (std::string* arg : {&a0, &a1, &a2, &a3, &a4, &a5, &a6, &a7, &a8}) argv.push_back(arg->data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const auto start = std::chrono::steady_clock::now();
    const int spawned = posix_spawn(&child, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
      state.SkipWithError("cannot launch dreeve");
      break;
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    fs::remove_all(data);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the playthrough failed");
      break;
    }
    peakKiB = usage.ru_maxrss > peakKiB ? usage.ru_maxrss : peakKiB;  // Linux: KiB
  }
  state.counters["peak_MiB"] = static_cast<double>(peakKiB) / 1024;
}
BENCHMARK(BM_PlaythroughPeakMemory)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace dreeve
