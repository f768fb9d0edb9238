// Reads and writes a level save with 10,000 tile states and 1,000 chests through the save codec,
// and parses and dumps the same text with the bare JSON library, in the same run. The codec's
// cost is reported as a ratio to the bare library ("ratio" counter and a closing line); the goal
// is under 1.5.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "game/save_load/SaveCodec.h"
#include "game/save_load/records/ChestSpawnerData.h"
#include "game/save_load/records/HalvernTileState.h"
#include "game/save_load/records/TileMapState.h"

namespace {

using namespace SaveLoad;
using TolvarGames::TileMapSystem::TileMapState;
using TolvarGames::TileMapSystem::TileStateContainer;

StateContainer LevelSave() {
  const std::string scene = "TestScene_Creative";
  StateContainer container;
  std::vector<ChestData> chests;
  chests.reserve(1000);
  for (int i = 0; i < 1000; ++i) {
    ChestData c;
    c.PrefabKey = "Prefab_Chest";
    if (i % 3 != 0) c.DropCollectionId = "Drop_" + std::to_string(i % 7);
    c.Position = {i * 0.25f, 0.5f, -i * 1.75f};
    c.Rotation = {0, static_cast<float>(i % 360), 0};
    c.Id = "Chest_" + std::to_string(100000000 + i) + "-d9cb-469f-a165-70867728950e";
    chests.push_back(std::move(c));
  }
  container.AddStateObject(std::make_shared<ChestSpawnerData>(scene, std::move(chests)));
  auto map = std::make_shared<TileMapState>("TileMap_" + scene, scene);
  for (int i = 0; i < 10000; ++i) {
    auto tile = std::make_shared<TileStateContainer>("Tile_" + std::to_string(i));
    auto state = std::make_shared<HalvernTileState>();
    state->isOpen = i % 4 == 0;
    if (!state->isOpen) {
      state->materials->Add({"Wood", i % 17});
      if (i % 2 == 0) state->materials->Add({"Stone", i % 5});
    }
    tile->AddState(state);
    map->AddTileState(tile);
  }
  container.AddStateObject(map);
  return container;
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
