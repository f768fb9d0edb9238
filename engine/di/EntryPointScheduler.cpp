/*
 * Queues entry points with their frame number and starts those from earlier frames.
 */
#include "engine/di/EntryPointScheduler.h"

#include <string>

#include "engine/core/LoggedCall.h"
#include "engine/core/Time.h"
#include "engine/di/IStartable.h"

namespace dreeve {

void EntryPointScheduler::Schedule(LifetimeToken alive, IStartable* entryPoint) {
  pending_.push_back({alive, entryPoint, Time::frameCount()});
}

void EntryPointScheduler::FrameStart() {
  const std::int64_t frame = Time::frameCount();
  std::vector<Pending> due, later;
  for (auto& p : pending_) (p.frame < frame ? due : later).push_back(std::move(p));
  // Replaced before any start runs, so a Start may schedule more; scheduled in frame 10, they wait
  // for frame 11.
  pending_ = std::move(later);
  for (auto& p : due) {
    // Checked per entry because an earlier Start may dispose the container.
    if (!p.alive.IsAlive()) continue;
    LoggedCall([&] { p.entryPoint->Start(); }, "[DI] An entry point failed to start");
  }
}

}  // namespace dreeve
