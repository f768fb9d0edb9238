// A scene of 100,000 objects read from content: how long its load takes (the file read and parsed,
// every object built, its references set, its components awoken) and what a frame of it then
// costs, with the process's peak memory over the load and the frames. The scene: 10,000 blocks on
// a 100 x 100 grid, each a root with a box collider and a renderer and 9 parts under it with a
// renderer each (an 8 MiB file, well inside the content files' limit). The goal: it loads and
// runs, in time and memory that grow with the objects and nothing else.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/content/ContentCatalog.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace dreeve {
namespace {

constexpr int kBlocks = 10'000;
constexpr int kPartsPerBlock = 9;
constexpr int kObjects = kBlocks * (1 + kPartsPerBlock);
constexpr int kFrames = 60;

namespace fs = std::filesystem;

// The content folder with the scene, written once per program run.
const fs::path& BigContent() {
  static const fs::path folder =
      [] {
        const fs::path dir = fs::temp_directory_path() / "dreeve-bench-big-scene";
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
        std::ofstream(dir / "catalog.json")
            << R"({"entries": [{"key": "Big", "kind": "scene", "file": "scenes/Big.json"}]})";
        std::ofstream scene(dir / "scenes/Big.json");
        scene << "{\"objects\": [\n";
        for (int b = 0; b < kBlocks; ++b) {
          scene << (b == 0 ? "" : ",\n") << "{\"name\": \"Block_" << b << "\", \"position\": [" << (b % 100) * 4
                << ", 0, " << (b / 100) * 4 << "], \"components\": [{\"type\": \"BoxCollider\", \"size\": [2, 1, 2]}, "
                << "{\"type\": \"MeshRenderer\"}], \"children\": [";
          for (int p = 0; p < kPartsPerBlock; ++p)
            scene << (p == 0 ? "" : ", ") << "{\"name\": \"Part_" << p << "\", \"position\": [0, " << p + 1
                  << ", 0], \"components\": [{\"type\": \"MeshRenderer\"}]}";
          scene << "]}";
        }
        scene << "\n]}\n";
        return dir;
      }();
  return folder;
}

// A line of /proc/self/status in KiB ("VmRSS", "VmHWM"), or -1.
long StatusKiB(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  return -1;
}

// Starts the peak resident size over from the current size (Linux: clear_refs 5); false where the
// kernel does not allow it, the peak then being the process's whole run.
bool ResetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  return static_cast<bool>(clear);
}

void BM_LoadAndRunSceneOf100000Objects(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  Log::SetConsoleEnabled(false);
  const fs::path& content = BigContent();
  const double fileMiB = static_cast<double>(fs::file_size(content / "scenes/Big.json")) / (1 << 20);
  double frameSeconds = 0;
  long peakKiB = 0;
  int iteration = 0;
  for (auto _ : state) {
    auto engine = std::make_unique<Engine>();
    auto& catalog = engine->System<ContentCatalog>();
    catalog.Open(content);
    const long beforeKiB = StatusKiB("VmRSS");
    const bool peakReset = ResetPeak();
    const auto start = Clock::now();
    Scene* scene = catalog.LoadScene("Big");
    const auto loaded = Clock::now();
    for (int i = 0; i < kFrames; ++i) engine->Tick(1.f / 60.f);
    const auto ran = Clock::now();
    peakKiB = StatusKiB("VmHWM");
    if (scene == nullptr || engine->ActiveScene().RootCount() != kBlocks) state.SkipWithError("the scene did not load");
    const double loadSeconds = std::chrono::duration<double>(loaded - start).count();
    state.SetIterationTime(loadSeconds);
    frameSeconds = std::chrono::duration<double>(ran - loaded).count() / kFrames;
    engine.reset();
    // The heap the scene took goes back to the system, so that the next load starts from the same
    // resident size instead of reusing what this one left.
    malloc_trim(0);
    std::printf(
        "big scene, load %d: %d objects, a file of %.1f MiB: load %.0f ms, a frame %.2f ms; peak resident %.0f MiB, "
        "%.0f MiB before the load%s, %.0f MiB after the unload\n",
        ++iteration, kObjects, fileMiB, loadSeconds * 1e3, frameSeconds * 1e3, static_cast<double>(peakKiB) / 1024,
        static_cast<double>(beforeKiB) / 1024, peakReset ? "" : " (the peak is the whole run's)",
        static_cast<double>(StatusKiB("VmRSS")) / 1024);
  }
  state.counters["objects"] = kObjects;
  state.counters["frame_ms"] = frameSeconds * 1e3;
  state.counters["peak_MiB"] = static_cast<double>(peakKiB) / 1024;
}
BENCHMARK(BM_LoadAndRunSceneOf100000Objects)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace dreeve
