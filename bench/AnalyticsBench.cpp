// The HTTP analytics module's cost to the main thread: one event handed to it (its record, the
// JSON, the hand-off to the client's worker), and a frame of the bundled level with and without
// posts hanging on a server that never answers.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/dreeve/GameStatus.h"
#include "engine/content/ContentCatalog.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/di/Container.h"
#include "engine/di/ContainerBuilder.h"
#include "engine/di/LifetimeScope.h"
#include "engine/net/HttpClient.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/analytics/AnalyticAggregator.h"
#include "game/analytics/EventHeader.h"
#include "game/analytics/IPlayerProfile.h"
#include "game/analytics/LocalAdvertisingIdClient.h"
#include "game/analytics/PlatformAdId.h"
#include "game/analytics/StrovaAnalyticsModule.h"

namespace dreeve {
namespace {

using namespace TolvarGames::Analytics;

const std::filesystem::path kContent = std::filesystem::path(DREEVE_SOURCE_DIR) / "content";

/// A loopback port that takes connections and never answers them.
class SilentPort {
 public:
  SilentPort() {
    socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    ::listen(socket, 512);
  }
  ~SilentPort() { ::close(socket); }
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }

 private:
  int socket = -1;
  int port = 0;
};

class BenchProfile : public IPlayerProfile {
 public:
  const std::string& UserId() const override { return userId; }
  int SessionIndex() const override { return 3; }
  std::int64_t RegisterDate() const override { return 1'766'000'000'123; }
  void StartNewSession() override {}
  void DeleteAllData() override {}
  std::string userId = "0f8fad5b-d9cb-469f-a165-70867728950e";
};

std::string Environment(const std::string& baseUrl) {
  return R"({"mainUrl": ")" + baseUrl + R"(api/", "postUrl": "events", "token": "bench-token"})";
}

/// An event as the aggregator hands it on: its own parameters, then the header.
std::shared_ptr<EventParameters> StampedEvent() {
  return std::make_shared<EventParameters>(
      EventParameters{{"level", "3"},
                      {"tile", "Tile_1042"},
                      {EventHeader::USER_ID, "0f8fad5b-d9cb-469f-a165-70867728950e"},
                      {EventHeader::SESSION_INDEX, "3"},
                      {EventHeader::TIMESTAMP, "1766800000123456"}});
}

/// A loopback port that refuses connections (bound, never listening).
class RefusedPort {
 public:
  RefusedPort() {
    socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
  }
  ~RefusedPort() { ::close(socket); }
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }

 private:
  int socket = -1;
  int port = 0;
};

/// The analytics template with the HTTP module alone, staging at `baseUrl`, in its own folder.
std::filesystem::path AnalyticsContent(const std::string& baseUrl) {
  const auto folder = std::filesystem::temp_directory_path() / "dreeve-bench-analytics";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "data");
  std::ofstream(folder / "catalog.json")
      << R"({"entries": [{"key": "Analytics", "kind": "template", "file": "Analytics.json"}]})";
  std::ofstream(folder / "Analytics.json") << R"({"name": "Analytics", "components": [
            {"type": "AnalyticAggregator", "analyticModules": [{"ref": "#StrovaAnalyticsModule"}]},
            {"type": "StrovaAnalyticsModule", "SendCustomEvents": true, "staging": )" +
                                                  Environment(baseUrl) + "}]}";
  return folder;
}

// The event's record, its JSON (release form) and the hand-off, on the main thread (goal: under
// 50 us). The server refuses every connection, so the worker finishes each post at once; every
// 256 events the clock stops until the worker has caught up, so that the queue stays short.
void BM_HttpModuleEventHandOff(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  Log::SetConsoleEnabled(false);
  RefusedPort refused;
  const auto folder = AnalyticsContent(refused.BaseUrl());
  double handOffSeconds = 0, timedSeconds = 0;
  std::int64_t handed = 0;
  {
    Engine engine;
    engine.Info().isDebugBuild = false;
    engine.Info().persistentDataPath = (folder / "data").string();
    auto& catalog = engine.System<ContentCatalog>();
    catalog.Open(folder);
    GameObject* root = catalog.Instantiate("Analytics");
    HttpClient client;
    LocalAdvertisingIdClient advertisingIdClient;
    PlatformAdId adIdProvider(advertisingIdClient);
    ContainerBuilder builder;
    builder.RegisterInstance<IAdIdProvider>(adIdProvider);
    builder.RegisterInstance<IHttpClient>(client);
    auto container = builder.Build();
    container->InjectGameObject(*root);
    BenchProfile profile;
    root->GetComponent<AnalyticAggregator>()->Initialize(profile).GetResult();
    auto* module = root->GetComponent<StrovaAnalyticsModule>();
    if (!module->IsInitialized()) state.SkipWithError("the HTTP module did not become active");

    const std::shared_ptr<EventParameters> parameters = StampedEvent();
    const auto loopStart = Clock::now();
    Clock::duration paused{};
    for (auto _ : state) {
      const auto t0 = Clock::now();
      module->SendCustomEvent("LEVEL_UP", parameters);
      handOffSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
      ++handed;
      if (client.InFlightCount() > 512) {
        const auto pauseStart = Clock::now();
        state.PauseTiming();
        while (client.InFlightCount() > 64) std::this_thread::sleep_for(std::chrono::microseconds(200));
        state.ResumeTiming();
        paused += Clock::now() - pauseStart;
      }
    }
    timedSeconds = std::chrono::duration<double>(Clock::now() - loopStart - paused).count();
    client.Shutdown();
  }
  std::filesystem::remove_all(folder);
  const double us = handed > 0 ? 1e6 * handOffSeconds / static_cast<double>(handed) : 0;
  state.counters["handoff_us"] = us;
  if (timedSeconds >= 1.0)  // the final run (it reached the minimum time), not the calibration ones
    std::printf("HTTP module: %.2f us on the main thread per event (record, JSON, hand-off; goal < 50 us)\n", us);
}
BENCHMARK(BM_HttpModuleEventHandOff)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->UseRealTime();

/// The bundled level running, its analytics back end at `baseUrl` (none: as bundled).
class Level {
 public:
  explicit Level(const std::string& baseUrl)
      : folder(std::filesystem::temp_directory_path() / "dreeve-bench-analytics-level") {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::copy(kContent, folder / "content", std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(folder / "data");
    if (!baseUrl.empty()) {
      const auto file = folder / "content" / "templates" / "AnalyticService.json";
      std::string text = *Files::ReadAllText(file);
      const std::string empty = R"("staging": {"mainUrl": "", "postUrl": "", "token": ""})";
      text.replace(text.find(empty), empty.size(), R"("staging": )" + Environment(baseUrl));
      std::ofstream(file) << text;
    }
    engine = std::make_unique<Engine>();
    engine->Info().isDebugBuild = false;
    engine->Info().persistentDataPath = (folder / "data").string();
    Preferences::SetInt("PrivacyPolicyAcepted", 1);
    engine->System<PhysicsWorld>().LoadProjectSettings(folder / "content" / "project.json");
    auto& catalog = engine->System<ContentCatalog>();
    catalog.Open(folder / "content");
    catalog.LoadScene(catalog.FirstScene()->key);
    for (int frames = 0; !app::ReadGameStatus().InGameplay() && frames < 6000; ++frames) engine->Tick(1.f / 60.f);
    for (int i = 0; i < 30; ++i) engine->Tick(1.f / 60.f);
  }
  ~Level() {
    engine.reset();
    std::filesystem::remove_all(folder);
  }
  StrovaAnalyticsModule* HttpModule() const {
    LifetimeScope* scope = LifetimeScope::FindByTypeName("GlobalDIContainer");
    if (scope == nullptr || !scope->IsBuilt()) return nullptr;
    auto* aggregator = scope->GetContainer().FindCreated<AnalyticAggregator>();
    if (aggregator == nullptr) return nullptr;
    for (const auto& module : aggregator->AnalyticModules())
      if (auto* http = dynamic_cast<StrovaAnalyticsModule*>(module.Get())) return http;
    return nullptr;
  }

  std::filesystem::path folder;
  std::unique_ptr<Engine> engine;
};

/// Runs the frames; gives the median frame time in microseconds (robust to the scheduler's
/// occasional stalls) and the loop's seconds.
double MedianFrameMicroseconds(benchmark::State& state, Engine& engine, double& loopSeconds) {
  using Clock = std::chrono::steady_clock;
  std::vector<float> samples;
  samples.reserve(static_cast<std::size_t>(state.max_iterations));
  const auto loopStart = Clock::now();
  for (auto _ : state) {
    const auto t0 = Clock::now();
    engine.Tick(1.f / 60.f);
    samples.push_back(static_cast<float>(std::chrono::duration<double, std::micro>(Clock::now() - t0).count()));
  }
  loopSeconds = std::chrono::duration<double>(Clock::now() - loopStart).count();
  if (samples.empty()) return 0;
  auto middle = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
  std::nth_element(samples.begin(), middle, samples.end());
  return *middle;
}

double framesWithoutPosts = 0;

// A frame of the idle level as bundled: the HTTP module inactive, nothing posted.
void BM_LevelFrameWithoutPosts(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Level level("");
  if (!app::ReadGameStatus().InGameplay()) state.SkipWithError("the level never reached gameplay");
  double loopSeconds = 0;
  framesWithoutPosts = MedianFrameMicroseconds(state, *level.engine, loopSeconds);
  state.counters["median_frame_us"] = framesWithoutPosts;
}
BENCHMARK(BM_LevelFrameWithoutPosts)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->UseRealTime();

// The same frame with the back end hanging: its profile and session events and 200 more posts
// wait for answers that never come (the whole run stays inside their 15 s timeout).
void BM_LevelFrameWithPostsHanging(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  SilentPort silent;
  Level level(silent.BaseUrl());
  StrovaAnalyticsModule* module = level.HttpModule();
  if (!app::ReadGameStatus().InGameplay() || module == nullptr || !module->IsInitialized()) {
    state.SkipWithError("the level or its HTTP module did not start");
    return;
  }
  const std::shared_ptr<EventParameters> parameters = StampedEvent();
  for (int i = 0; i < 200; ++i) module->SendCustomEvent("LEVEL_UP", parameters);
  double loopSeconds = 0;
  const double us = MedianFrameMicroseconds(state, *level.engine, loopSeconds);
  const StrovaPostCounts posts = module->PostCounts();
  int answered = 0;
  for (const auto& [status, count] : posts.answered) answered += count;
  state.counters["median_frame_us"] = us;
  state.counters["hanging"] = posts.started - answered - posts.failed - posts.aborted;
  if (framesWithoutPosts > 0 && loopSeconds >= 1.0)  // the final run
    std::printf("level frame (median): %.2f us with %d posts hanging, %.2f us with none (ratio %.3f)\n", us,
                posts.started - answered - posts.failed - posts.aborted, framesWithoutPosts, us / framesWithoutPosts);
}
BENCHMARK(BM_LevelFrameWithPostsHanging)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->UseRealTime();

}  // namespace
}  // namespace dreeve
