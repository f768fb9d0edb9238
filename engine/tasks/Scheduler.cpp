/*
 * Holds suspended routines in queues and resumes them from the frame loop. A factory such as Delay
 * only fills in an awaiter; co_await hands its wait to Add, which stamps it and queues it. Update
 * checks the timed, next-frame and predicate waits, while EndOfFrame resumes its whole queue.
 * Waits that start during either pass go to a separate incoming list and are first looked at in
 * the next pass.
 */
#include "engine/tasks/Scheduler.h"

namespace dreeve {

TaskScheduler::~TaskScheduler() {
  // End every routine that still waits, so that their frames unwind and free themselves.
  shuttingDown_ = true;
  for (int round = 0; round < 64 && PendingCount() > 0; ++round) {
    // The queues are emptied into a local list before any routine runs, because unwinding may
    // start new waits; Add cancels those at once.
    std::vector<Wait> all;
    for (auto* list : {&waits_, &incoming_, &endOfFrame_, &endIncoming_}) {
      for (auto& w : *list) all.push_back(std::move(w));
      list->clear();
    }
    for (auto& w : all) Resume(w, true);
  }
}

double TaskScheduler::Now(DelayType type) const {
  const Engine& e = Engine::Current();
  switch (type) {
    case DelayType::Scaled:
      return const_cast<Engine&>(e).TimeData().time;
    case DelayType::Unscaled:
      return const_cast<Engine&>(e).TimeData().unscaledTime;
    case DelayType::Realtime:
      return e.RealTime();
  }
  return 0;
}

void TaskScheduler::Add(Wait wait) {
  Engine& e = Engine::Current();
  wait.frame = e.TimeData().frameCount;
  // Until here due holds a duration; now it becomes a point in time. A delay of 2 begun at time 10
  // is due at 12.
  if (wait.kind == Kind::Delay) wait.due += Now(wait.delayType);
  if (shuttingDown_) {
    Resume(wait, true);
    return;
  }
  // During a pass the wait must not enter the list being walked: growing it could invalidate the
  // reference Update holds.
  if (wait.kind == Kind::EndOfFrame) {
    (endUpdating_ ? endIncoming_ : endOfFrame_).push_back(std::move(wait));
  } else {
    (updating_ ? incoming_ : waits_).push_back(std::move(wait));
  }
}

namespace {
// A routine whose bound owner died ends at its next check: its delay is not waited out, and its
// predicate, which may read the owner, is not asked again.
bool OwnerGone(const TaskScheduler::Wait& w) {
  return w.bound && !w.owner.IsAlive();
}
}  // namespace

void TaskScheduler::Resume(Wait& w, bool cancel) {
  // The flag must be set before the resumption, since CheckResume reads it as the routine wakes.
  if (cancel && w.awaiter != nullptr) w.awaiter->canceled = true;
  auto h = w.handle;
  w.handle = {};
  if (h) h.resume();
}

void TaskScheduler::Update() {
  const std::int64_t frame = Engine::Current().TimeData().frameCount;
  // Each clock is read once, so all delays in this step compare with the same times. The order
  // must match DelayType, whose value is the index.
  const double now[3] = {Now(DelayType::Scaled), Now(DelayType::Unscaled), Now(DelayType::Realtime)};
  updating_ = true;
  // Stable compaction in place: waits that stay do not move unless one before them left, so a
  // frame with many pending delays costs one check each. New waits go to `incoming_`.
  std::size_t write = 0;
  for (std::size_t i = 0; i < waits_.size(); ++i) {
    Wait& w = waits_[i];
    bool ready = false;
    // Cancellation is checked first, so it wins over a wait that is also ready.
    bool cancel = w.token.IsCancellationRequested() || OwnerGone(w);
    if (!cancel) {
      switch (w.kind) {
        case Kind::NextFrame:
          ready = frame > w.frame;
          break;
        case Kind::Delay:
          // The small tolerance lets a delay end on time when rounding leaves the clock just short
          // of due.
          ready = frame > w.frame && now[static_cast<int>(w.delayType)] >= w.due - 1e-9;
          break;
        case Kind::Until:
          try {
            ready = w.predicate();
          } catch (...) {
            // The exception is kept for the waiting routine, where CheckResume rethrows it, and
            // does not leave Update.
            if (w.awaiter != nullptr) w.awaiter->error = std::current_exception();
            ready = true;
          }
          break;
        case Kind::EndOfFrame:
          break;
      }
    }
    if (ready || cancel) {
      // The wait leaves its slot before its routine runs, and write stays put. With A, B and C
      // waiting and B ready, C moves from index 2 to 1 and the list shrinks to two.
      Wait taken = std::move(w);
      Resume(taken, cancel);
    } else {
      if (write != i) waits_[write] = std::move(w);
      ++write;
    }
  }
  waits_.resize(write);
  updating_ = false;
  // Appending after the waits that stayed keeps the order in which they began.
  for (auto& w : incoming_) waits_.push_back(std::move(w));
  incoming_.clear();
}

void TaskScheduler::EndOfFrame() {
  endUpdating_ = true;
  std::vector<Wait> current = std::move(endOfFrame_);
  endOfFrame_.clear();
  for (auto& w : current) Resume(w, w.token.IsCancellationRequested() || OwnerGone(w));
  endUpdating_ = false;
  // Waits begun during the pass become the next frame's queue, so a routine that loops on
  // EndOfFrame runs once per frame.
  endOfFrame_ = std::move(endIncoming_);
  endIncoming_.clear();
}

namespace {
detail::SchedulerAwaiter Make(TaskScheduler::Kind kind, CancellationToken token) {
  detail::SchedulerAwaiter a;
  a.wait.kind = kind;
  a.wait.token = std::move(token);
  return a;
}
}  // namespace

detail::SchedulerAwaiter NextFrame(CancellationToken token) {
  return Make(TaskScheduler::Kind::NextFrame, std::move(token));
}

detail::SchedulerAwaiter Delay(double seconds, DelayType type, CancellationToken token) {
  auto a = Make(TaskScheduler::Kind::Delay, std::move(token));
  a.wait.delayType = type;
  // Still a duration: the clock is added when the awaiter is awaited, not when Delay is called.
  a.wait.due = seconds < 0 ? 0 : seconds;
  return a;
}

detail::SchedulerAwaiter Delay(double seconds, CancellationToken token) {
  return Delay(seconds, DelayType::Scaled, std::move(token));
}

detail::SchedulerAwaiter DelayMs(int milliseconds, DelayType type, CancellationToken token) {
  // Dividing by a double keeps the fraction: 1500 gives 1.5 seconds.
  return Delay(milliseconds / 1000.0, type, std::move(token));
}

WaitUntilAwaiter WaitUntil(std::function<bool()> predicate, CancellationToken token) {
  WaitUntilAwaiter a;
  a.wait.kind = TaskScheduler::Kind::Until;
  a.wait.predicate = std::move(predicate);
  a.wait.token = std::move(token);
  return a;
}

detail::SchedulerAwaiter EndOfFrame(CancellationToken token) {
  return Make(TaskScheduler::Kind::EndOfFrame, std::move(token));
}

Task<> WhenAll(std::vector<Task<>> tasks) {
  // The frame owns the tasks, so waiting in turn takes as long as the slowest: 3 s and 1 s started
  // together take 3 s. After a failure the remaining tasks are not awaited, but they run on.
  for (auto& t : tasks) co_await t;
}

}  // namespace dreeve
