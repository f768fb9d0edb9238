#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tasks/Scheduler.h"

namespace dreeve {
namespace {

class Spinner : public Component {
 protected:
  void Update() override { transform()->SetLocalPosition(transform()->LocalPosition() + Vector3(0, Time::deltaTime(), 0)); }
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

Task<> WaitLong() { co_await Delay(1e9); }

// One frame while 100,000 routines wait on delays that are not due.
void BM_FrameWith100000PendingDelays(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Engine engine;
  for (int i = 0; i < 100000; ++i) WaitLong().Forget();
  for (auto _ : state) engine.Tick(1.f / 60.f);
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_FrameWith100000PendingDelays)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dreeve
