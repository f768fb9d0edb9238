// Reads and writes a level save with 10,000 tile states and 1,000 chests through the save codec,
// and parses and dumps the same text with the bare JSON library, in the same run. The codec's
// cost is reported as a ratio to the bare library ("ratio" counter and a closing line); the goal
// is under 1.5.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "bench/support/SampleSaves.h"
#include "game/save_load/SaveCodec.h"

namespace {

using namespace SaveLoad;

StateContainer LevelSave() {
  return dreeve::bench::LevelSaveContainer(10000, 1000);
}

const std::string& Text() {
  static const std::string text = SaveCodec().Write(LevelSave());
  return text;
}

void CodecRoundTrip(const SaveCodec& codec, const std::string& text) {
  auto container = codec.Read(text);
  std::string out = codec.Write(*container);
  benchmark::DoNotOptimize(out);
}

void BareRoundTrip(const std::string& text) {
  auto json = nlohmann::json::parse(text);
  std::string out = json.dump(2);
  benchmark::DoNotOptimize(out);
}

void BM_SaveCodecRoundTrip(benchmark::State& state) {
  const SaveCodec codec;
  for (auto _ : state) CodecRoundTrip(codec, Text());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Text().size()));
}
BENCHMARK(BM_SaveCodecRoundTrip)->Unit(benchmark::kMillisecond);

void BM_BareJsonRoundTrip(benchmark::State& state) {
  for (auto _ : state) BareRoundTrip(Text());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Text().size()));
}
BENCHMARK(BM_BareJsonRoundTrip)->Unit(benchmark::kMillisecond);

// Both in one loop, alternating, so that the ratio sees the same machine state.
void BM_CodecToBareRatio(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const SaveCodec codec;
  double codecSeconds = 0, bareSeconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    CodecRoundTrip(codec, Text());
    const auto t1 = Clock::now();
    BareRoundTrip(Text());
    const auto t2 = Clock::now();
    codecSeconds += std::chrono::duration<double>(t1 - t0).count();
    bareSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  const double ratio = codecSeconds / bareSeconds;
  state.counters["ratio"] = ratio;
  state.counters["codec_ms"] = 1000 * codecSeconds / static_cast<double>(state.iterations());
  state.counters["bare_ms"] = 1000 * bareSeconds / static_cast<double>(state.iterations());
  if (codecSeconds + bareSeconds > 1.0)  // the final run, not the calibration ones
    std::printf("save codec / bare nlohmann-json (read + write, %zu bytes): %.3f (goal < 1.5)\n", Text().size(), ratio);
}
BENCHMARK(BM_CodecToBareRatio)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
