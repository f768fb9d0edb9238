#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"

namespace dreeve {

enum class DelayType {
  Scaled,    ///< game time (`Time::deltaTime`)
  Unscaled,  ///< unscaled frame time
  Realtime,  ///< the engine's real clock
};

/// Resumes waiting routines on the main thread: frame yields, delays and wait-untils at the
/// update step (after the components' `Update`), end-of-frame waits at the end of the frame, in
/// the order they started waiting. When the engine shuts down, every routine still waiting ends
/// as Canceled.
class TaskScheduler final : public EngineSystem {
 public:
  static constexpr int kOrder = SystemOrder::Tasks;

  enum class Kind { NextFrame, Delay, Until, EndOfFrame };
  struct Wait {
    std::coroutine_handle<> handle;
    detail::AwaiterBase* awaiter = nullptr;
    Kind kind = Kind::NextFrame;
    DelayType delayType = DelayType::Scaled;
    double due = 0;
    std::int64_t frame = 0;
    std::function<bool()> predicate;
    CancellationToken token;
    /// The waiting routine's binding when it began to wait (it cannot change while it waits),
    /// kept here so that a frame of many waits reads no coroutine frames.
    bool bound = false;
    LifetimeToken owner;
  };

  TaskScheduler() = default;
  ~TaskScheduler() override;

  void Add(Wait wait);
  std::size_t PendingCount() const { return waits_.size() + incoming_.size() + endOfFrame_.size(); }

  void Update() override;
  void EndOfFrame() override;

 private:
  double Now(DelayType type) const;
  void Resume(Wait& w, bool cancel);

  std::vector<Wait> waits_, incoming_, endOfFrame_, endIncoming_;
  bool updating_ = false, endUpdating_ = false, shuttingDown_ = false;
};

namespace detail {
struct SchedulerAwaiter : AwaiterBase {
  TaskScheduler::Wait wait;
  bool await_ready() { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    Capture(h);
    wait.handle = h;
    wait.awaiter = this;
    if (waiter != nullptr) {
      wait.bound = waiter->bound;
      wait.owner = waiter->boundTo;
    }
    Engine::Current().System<TaskScheduler>().Add(std::move(wait));
  }
  void await_resume() const { CheckResume(); }
};
}  // namespace detail

/// Resumes at the update step of the next frame.
detail::SchedulerAwaiter NextFrame(CancellationToken token = {});
/// Resumes once `seconds` have passed in the given time, and never in the frame it started (a
/// delay of 0 resumes one frame later).
detail::SchedulerAwaiter Delay(double seconds, DelayType type = DelayType::Scaled, CancellationToken token = {});
detail::SchedulerAwaiter Delay(double seconds, CancellationToken token);
/// Same, in whole milliseconds.
detail::SchedulerAwaiter DelayMs(int milliseconds, DelayType type = DelayType::Scaled, CancellationToken token = {});

/// Resumes at the first update step at which `predicate` holds; does not wait when it holds already.
struct WaitUntilAwaiter : detail::SchedulerAwaiter {
  bool await_ready() {
    if (wait.token.IsCancellationRequested()) return false;
    return wait.predicate();
  }
};
WaitUntilAwaiter WaitUntil(std::function<bool()> predicate, CancellationToken token = {});
/// Resumes at the end of the current frame (before deferred destroys).
detail::SchedulerAwaiter EndOfFrame(CancellationToken token = {});

/// Waits for every task in turn (they all run at once, having started eagerly). The first
/// failure met propagates.
Task<> WhenAll(std::vector<Task<>> tasks);

}  // namespace dreeve
