// One one-shot play through the audio service: the key's lookup in the database, the container's
// pick, a source from the pool and the play's record. The pool is warm (it has grown to what the
// plays between two frames need) and every allocation of the plays is counted.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <string>

#include "bench/support/AllocationCount.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentCatalog.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/audio/AudioDatabase.h"
#include "game/audio/AudioService.h"
#include "game/audio/PreferencesAudioSettings.h"

namespace dreeve {
namespace {

/// An engine on a small content folder of its own: a mixer, a click container with four clips
/// (random picks, stepping past the last two) and no cooldown, and one with a 50 ms cooldown.
class AudioBench {
 public:
  AudioBench() : folder(std::filesystem::temp_directory_path() / ("dreeve-audio-bench-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "data");
    Write("AudioMixer", R"({"type": "AudioMixer",
        "groups": [{"path": "Master"}, {"path": "Master/Music"}, {"path": "Master/Sounds"}],
        "exposedParameters": [{"name": "MusicVolume", "group": "Master/Music"},
                              {"name": "SoundVolume", "group": "Master/Sounds"}]})");
    for (int i = 1; i <= 4; ++i) Write("Clip_Click_" + std::to_string(i), R"({"type": "AudioClip", "length": 0.2})");
    Write("Click", R"({"type": "SoundContainer", "delay": 0, "volumeMin": 0.8, "pitchMin": 0.95, "pitchMax": 1.05,
        "audioClips": [{"asset": "Clip_Click_1"}, {"asset": "Clip_Click_2"}, {"asset": "Clip_Click_3"},
                       {"asset": "Clip_Click_4"}]})");
    Write("Cooling", R"({"type": "SoundContainer", "delay": 0.05, "audioClips": [{"asset": "Clip_Click_1"}]})");
    std::ofstream(folder / "catalog.json") << "{\"entries\": [" << entries << "]}";

    Log::SetConsoleEnabled(false);
    engine = std::make_unique<Engine>();
    engine->Info().persistentDataPath = (folder / "data").string();
    engine->System<ContentCatalog>().Open(folder);
    database = std::make_unique<Audio::AudioDatabase>();
    service = std::make_unique<Audio::AudioService>(*database, settings);
  }
  ~AudioBench() {
    service.reset();
    database.reset();
    engine.reset();
    std::filesystem::remove_all(folder);
  }

  std::filesystem::path folder;
  std::unique_ptr<Engine> engine;
  Audio::PreferencesAudioSettings settings;
  std::unique_ptr<Audio::AudioDatabase> database;
  std::unique_ptr<Audio::AudioService> service;

 private:
  void Write(const std::string& key, const std::string& json) {
    std::ofstream(folder / (key + ".json")) << json;
    if (!entries.empty()) entries += ", ";
    entries += "{\"key\": \"" + key + "\", \"kind\": \"asset\", \"file\": \"" + key + ".json\"}";
  }
  std::string entries;
};

// 64 one-shots between two frames, as a busy frame might play; the frame that returns their
// sources is not timed. Reported per play.
void BM_OneShotPlay(benchmark::State& state) {
  constexpr int kPlays = 64;
  AudioBench bench;
  const std::string key = "Click";
  // Warm: the pool grows to what 64 plays need, the key is cached, the record's ring is made.
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < kPlays; ++i) bench.service->PlaySoundOneShot(key);
    bench.engine->Tick(0.25f);
  }
  long long allocated = 0, plays = 0;
  double seconds = 0;
  for (auto _ : state) {
    const long long before = dreeve::bench::AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kPlays; ++i) bench.service->PlaySoundOneShot(key);
    const auto end = std::chrono::steady_clock::now();
    allocated += dreeve::bench::AllocationCount() - before;
    const double elapsed = std::chrono::duration<double>(end - start).count();
    state.SetIterationTime(elapsed);
    seconds += elapsed;
    plays += kPlays;
    bench.engine->Tick(0.25f);  // every clip is over: the sources come back
  }
  state.SetItemsProcessed(plays);
  state.counters["ns_per_play"] = seconds * 1e9 / static_cast<double>(plays);
  state.counters["allocations_per_play"] = static_cast<double>(allocated) / static_cast<double>(plays);
  state.counters["pool_size"] = static_cast<double>(bench.service->SourcePool().Size());
  if (bench.engine->System<AudioSystem>().PlayCount() < static_cast<std::uint64_t>(plays))
    state.SkipWithError("plays were refused");
}
BENCHMARK(BM_OneShotPlay)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same play of a container with a cooldown: one play per frame, as the cooldown allows. The
// cooldown is a real-time wait of its own, so each play also starts one routine.
void BM_OneShotPlayWithCooldown(benchmark::State& state) {
  AudioBench bench;
  const std::string key = "Cooling";
  for (int i = 0; i < 4; ++i) {
    bench.service->PlaySoundOneShot(key);
    bench.engine->Tick(0.25f);
  }
  long long allocated = 0, plays = 0;
  double seconds = 0;
  for (auto _ : state) {
    const long long before = dreeve::bench::AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    bench.service->PlaySoundOneShot(key);
    const auto end = std::chrono::steady_clock::now();
    allocated += dreeve::bench::AllocationCount() - before;
    const double elapsed = std::chrono::duration<double>(end - start).count();
    state.SetIterationTime(elapsed);
    seconds += elapsed;
    ++plays;
    bench.engine->Tick(0.25f);  // the cooldown and the clip are over
  }
  state.SetItemsProcessed(plays);
  state.counters["ns_per_play"] = seconds * 1e9 / static_cast<double>(plays);
  state.counters["allocations_per_play"] = static_cast<double>(allocated) / static_cast<double>(plays);
}
BENCHMARK(BM_OneShotPlayWithCooldown)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dreeve
