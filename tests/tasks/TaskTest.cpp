/*
 * Checks when routines start, resume and end, with time moved by hand. The coroutines write to one
 * log, often with the frame number, and the tests compare that log and the task's status between
 * calls to Step. Eager start, delays, predicates, end of frame, failure against cancellation,
 * binding to an object, completion sources and shutdown are covered. The log is passed by
 * reference, so it has to outlive any frame that may still write to it.
 */
#include <gmock/gmock.h>

#include "engine/core/GameObject.h"
#include "engine/tasks/CompletionSource.h"
#include "engine/tasks/Scheduler.h"
#include "tests/support/EngineFixture.h"

namespace dreeve::test {
namespace {

using ::testing::ElementsAre;

class TaskTest : public EngineTest {
 protected:
  std::vector<std::string> log;
};

// Never suspends, so it is finished when the call returns and its awaiter goes on without a frame
// between.
Task<int> Immediate(std::vector<std::string>& log, int v) {
  log.push_back("immediate body");
  co_return v;
}

Task<> Outer(std::vector<std::string>& log) {
  log.push_back("outer start");
  const int v = co_await Immediate(log, 5);
  log.push_back("outer got " + std::to_string(v));
  co_await NextFrame();
  log.push_back("outer after frame");
}

TEST_F(TaskTest, StartsEagerlyAndContinuesSynchronouslyOverFinishedWork) {
  auto t = Outer(log);
  EXPECT_THAT(log, ElementsAre("outer start", "immediate body", "outer got 5"));
  EXPECT_FALSE(t.IsCompleted());
  Step(0.1f);
  EXPECT_TRUE(t.IsCompleted());
  EXPECT_EQ(t.Status(), TaskStatus::Succeeded);
}

Task<> AfterDelay(std::vector<std::string>& log, double seconds, DelayType type) {
  co_await Delay(seconds, type);
  log.push_back("resumed at frame " + std::to_string(Time::frameCount()));
}

// A zero delay still suspends: started during frame 1, it resumes in frame 2 and not inside the
// call.
TEST_F(TaskTest, DelayOfZeroResumesTheNextFrame) {
  Step(0.1f);  // frame 1
  auto t = AfterDelay(log, 0, DelayType::Scaled);
  EXPECT_TRUE(log.empty());
  Step(0.1f);
  EXPECT_THAT(log, ElementsAre("resumed at frame 2"));
}

TEST_F(TaskTest, GameTimeDelayStopsWithTheTimeScaleAndRealTimeDoesNot) {
  auto game = AfterDelay(log, 0.5, DelayType::Scaled);
  auto real = AfterDelay(log, 0.5, DelayType::Realtime);
  Step(0.25f);  // frame 1
  Time::SetTimeScale(0.f);
  Step(0.25f);  // frame 2: real time reaches 0.5, game time stays at 0.25
  EXPECT_THAT(log, ElementsAre("resumed at frame 2"));
  // Frames 3 to 6 add nothing to game time while the scale is 0.
  Step(0.25f, 4);
  EXPECT_FALSE(game.IsCompleted());
  Time::SetTimeScale(1.f);
  Step(0.25f);  // frame 7: game time 0.5
  EXPECT_THAT(log, ElementsAre("resumed at frame 2", "resumed at frame 7"));
}

// Seven steps give 0.875 s, the eighth exactly 1.0 s. 0.125 is a power of two, so the sum carries
// no rounding error that could shift the frame.
TEST_F(TaskTest, DelaysResumeExactlyWhenTheirTimeIsReached) {
  auto t = AfterDelay(log, 1.0, DelayType::Scaled);
  Step(0.125f, 7);
  EXPECT_TRUE(log.empty());
  Step(0.125f);
  EXPECT_THAT(log, ElementsAre("resumed at frame 8"));
}

// Waits a frame before throwing, so a test can hold, drop or await the task while it is still
// pending.
Task<> Fails() {
  co_await NextFrame();
  throw std::runtime_error("broken setup");
}

// Ten seconds is more than the tests step through, so only the token can end this wait.
Task<> WaitsCancelable(CancellationToken token) { co_await Delay(10.0, token); }

TEST_F(TaskTest, CanceledIsDistinctFromFaulted) {
  auto failing = Fails();
  CancellationTokenSource cts;
  auto cancelable = WaitsCancelable(cts.Token());
  Step(0.1f);
  // The first step has already made the other task fail; this one is still waiting when the cancel
  // comes.
  cts.Cancel();
  Step(0.1f);
  EXPECT_EQ(failing.Status(), TaskStatus::Faulted);
  EXPECT_EQ(cancelable.Status(), TaskStatus::Canceled);
  EXPECT_THROW(failing.GetResult(), std::runtime_error);
  EXPECT_THROW(cancelable.GetResult(), OperationCanceledException);
}

Task<> AwaitsAndCatches(std::vector<std::string>& log) {
  try {
    co_await Fails();
  } catch (const std::runtime_error& e) {
    log.push_back(std::string("caught ") + e.what());
  }
}

TEST_F(TaskTest, FailureTravelsToTheAwaiter) {
  auto t = AwaitsAndCatches(log);
  Step(0.1f);
  EXPECT_THAT(log, ElementsAre("caught broken setup"));
  // The awaiter caught the exception, so its own task counts as a success.
  EXPECT_EQ(t.Status(), TaskStatus::Succeeded);
}

TEST_F(TaskTest, UnhandledFailureOfAForgottenTaskReachesTheLog) {
  LogCapture capture;
  Fails().Forget();
  { auto dropped = Fails(); }  // dropping a task forgets it too
  CancellationTokenSource cts;
  WaitsCancelable(cts.Token()).Forget();
  cts.Cancel();
  Step(0.1f);
  // One entry comes from Forget, one from the dropped task.
  EXPECT_EQ(capture.Count(LogLevel::Error, "Unhandled exception in a forgotten task: broken setup"), 2);
  EXPECT_EQ(capture.Count(LogLevel::Error), 2);  // a cancellation is not an error
}

class Owner : public Component {};

Task<> BoundRoutine(Owner* owner, std::vector<std::string>& log) {
  co_await BindTo(owner);
  co_await Delay(0.6);
  log.push_back("touched " + owner->name());  // must never run once the owner is gone
}

// The delay of 0.6 s would run out in the third step, at 0.75 s, after the object has gone.
TEST_F(TaskTest, BoundRoutineEndsWithoutEffectWhenItsObjectDied) {
  GameObject* go = GameObject::Create("Owner");
  auto t = BoundRoutine(go->AddComponent<Owner>(), log);
  Step(0.25f);
  Destroy(go);
  Step(0.25f);
  Step(0.25f);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(t.Status(), TaskStatus::Canceled);
}

Task<> BoundAwaitingChild(Owner* owner, std::vector<std::string>& log) {
  co_await BindTo(owner);
  co_await AfterDelay(log, 0.25, DelayType::Scaled);  // an unbound child routine
  log.push_back("parent went on");
}

// The child is not bound, so it outlives the object and logs in frame 1; the binding is what stops
// the parent when control comes back to it.
TEST_F(TaskTest, BoundParentStopsWhenAnUnboundChildFinishesAfterTheDeath) {
  GameObject* go = GameObject::Create("Owner");
  auto t = BoundAwaitingChild(go->AddComponent<Owner>(), log);
  DestroyImmediate(go);
  Step(0.25f);
  EXPECT_THAT(log, ElementsAre("resumed at frame 1"));
  EXPECT_EQ(t.Status(), TaskStatus::Canceled);
}

Task<> WaitsForFlag(bool& flag, std::vector<std::string>& log) {
  co_await WaitUntil([&] { return flag; });
  log.push_back("flag seen at frame " + std::to_string(Time::frameCount()));
}

TEST_F(TaskTest, WaitUntilChecksAtEachUpdateAndSkipsWhenAlreadyTrue) {
  bool flag = true;
  auto now = WaitsForFlag(flag, log);
  EXPECT_THAT(log, ElementsAre("flag seen at frame 0"));
  flag = false;
  auto later = WaitsForFlag(flag, log);
  // Frames 1 and 2 find the flag false, so the routine resumes in frame 3.
  Step(0.1f, 2);
  flag = true;
  Step(0.1f);
  EXPECT_THAT(log, ElementsAre("flag seen at frame 0", "flag seen at frame 3"));
}

class Dies : public Component {
 public:
  // Must be set before the object is destroyed: OnDestroy uses it without a null check.
  std::vector<std::string>* log = nullptr;

 protected:
  void OnDestroy() override { log->push_back("OnDestroy"); }
};

Task<> AtEndOfFrame(std::vector<std::string>& log) {
  co_await EndOfFrame();
  log.push_back("end of frame");
}

TEST_F(TaskTest, EndOfFrameRunsBeforeDeferredDestroys) {
  GameObject* go = GameObject::Create("X");
  go->AddComponent<Dies>()->log = &log;
  // Requested before the routine even starts, yet carried out after it has resumed.
  Destroy(go);
  auto t = AtEndOfFrame(log);
  Step(0.1f);
  EXPECT_THAT(log, ElementsAre("end of frame", "OnDestroy"));
}

Task<int> AwaitSource(CompletionSource<int>& source, std::vector<std::string>& log) {
  const int v = co_await source;
  log.push_back("got " + std::to_string(v));
  co_return v;
}

TEST_F(TaskTest, CompletionSourceResumesEveryWaiterInsideTheCall) {
  CompletionSource<int> source;
  auto a = AwaitSource(source, log);
  auto b = AwaitSource(source, log);
  // No Step is needed: both waiters have run to their end by the time this returns.
  EXPECT_TRUE(source.TrySetResult(4));
  EXPECT_THAT(log, ElementsAre("got 4", "got 4"));
  // A second result is refused and the first one stays.
  EXPECT_FALSE(source.TrySetResult(5));
  EXPECT_EQ(a.GetResult(), 4);
  auto late = AwaitSource(source, log);  // already complete: no wait
  EXPECT_TRUE(late.IsCompleted());
}

TEST_F(TaskTest, DestroyedSourceCancelsItsWaiters) {
  auto source = std::make_unique<CompletionSource<int>>();
  auto t = AwaitSource(*source, log);
  // The waiter ends here, with no frame stepped, instead of hanging on a source that can no longer
  // complete.
  source.reset();
  EXPECT_EQ(t.Status(), TaskStatus::Canceled);
}

TEST_F(TaskTest, ShutdownEndsEveryWaitingRoutine) {
  // LeakSanitizer checks that nothing of these frames is left behind.
  static bool never = false;
  AfterDelay(log, 100.0, DelayType::Scaled).Forget();
  WaitsForFlag(never, log).Forget();
  auto t = AfterDelay(log, 100.0, DelayType::Realtime);
  // Ends the waits without resuming the bodies, hence the empty log. The task handle can still be
  // read after the engine has gone.
  engine.reset();
  EXPECT_EQ(t.Status(), TaskStatus::Canceled);
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace dreeve::test
