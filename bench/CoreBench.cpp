#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tasks/Scheduler.h"

namespace dreeve {
namespace {

class Spinner : public Component {
 protected:
  void Update() override {
    transform()->SetLocalPosition(transform()->LocalPosition() + Vector3(0, Time::deltaTime(), 0));
  }
};

// One frame of the full loop over 10,000 components that each do a little work in Update.
void BM_FrameOf10000UpdatingComponents(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Engine engine;
  for (int i = 0; i < 10000; ++i) GameObject::Create("Spinner")->AddComponent<Spinner>();
  engine.Tick(1.f / 60.f);  // Start runs in the first frame
  for (auto _ : state) engine.Tick(1.f / 60.f);
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameOf10000UpdatingComponents)->Unit(benchmark::kMicrosecond);

// A component with no per-frame hook (a renderer, a collider, a data holder): it starts once and
// then should cost the frame nothing.
class Inert : public Component {
 protected:
  void Start() override { ++starts; }

 public:
  int starts = 0;
};

// N objects with one component each, of which 100 (spread evenly) update.
void MakeObjectsOf100Updating(int n) {
  for (int i = 0; i < n; ++i) {
    GameObject* go = GameObject::Create("Object");
    if (i % (n / 100) == 0) {
      go->AddComponent<Spinner>();
    } else {
      go->AddComponent<Inert>();
    }
  }
}

// One frame over N components of which only 100 update: the frame should cost about the same
// for every N.
void BM_FrameOfNComponentsOf100Updating(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Engine engine;
  const auto n = static_cast<int>(state.range(0));
  MakeObjectsOf100Updating(n);
  engine.Tick(1.f / 60.f);
  for (auto _ : state) engine.Tick(1.f / 60.f);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameOfNComponentsOf100Updating)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// One frame over N components that all update: the cost of a visit itself.
void BM_FrameOfNUpdatingComponents(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Engine engine;
  const auto n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) GameObject::Create("Spinner")->AddComponent<Spinner>();
  engine.Tick(1.f / 60.f);
  for (auto _ : state) engine.Tick(1.f / 60.f);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameOfNUpdatingComponents)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Like the 100-updating frame, but every frame one object is made and one destroyed (a shot, a
// pickup): the frames in which the scene's structure changes.
void BM_FrameOfNComponentsOf100UpdatingWithASpawn(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Engine engine;
  const auto n = static_cast<int>(state.range(0));
  MakeObjectsOf100Updating(n);
  engine.Tick(1.f / 60.f);
  for (auto _ : state) {
    GameObject* shot = GameObject::Create("Shot");
    shot->AddComponent<Spinner>();
    Destroy(shot);
    engine.Tick(1.f / 60.f);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameOfNComponentsOf100UpdatingWithASpawn)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

Task<> WaitLong() {
  co_await Delay(1e9);
}

// One frame while 100,000 routines wait on delays that are not due.
void BM_FrameWith100000PendingDelays(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Engine engine;
  for (int i = 0; i < 100000; ++i) WaitLong().Forget();
  for (auto _ : state) engine.Tick(1.f / 60.f);
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_FrameWith100000PendingDelays)->Unit(benchmark::kMicrosecond);

// Unloading a scene of N root objects, each with one component that has hooks: the time should
// grow in proportion to N (one erase per root once made it grow with N squared). Reported as
// milliseconds per unload and time per root.
class Hooked : public Component {
 protected:
  void OnDisable() override { ++calls; }
  void OnDestroy() override { ++calls; }

 public:
  int calls = 0;
};

void BM_UnloadSceneOfNRoots(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Engine engine;
  const auto n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    Scene& level = engine.CreateScene("Level");
    engine.SetActiveScene(level);
    for (int i = 0; i < n; ++i) GameObject::Create("Root")->AddComponent<Hooked>();
    state.ResumeTiming();
    engine.UnloadScene(level);
  }
  // Seconds per root (printed with an SI prefix: "45n" is 45 ns).
  state.counters["per_root"] = benchmark::Counter(static_cast<double>(state.iterations() * n),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UnloadSceneOfNRoots)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dreeve
