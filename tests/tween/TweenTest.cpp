/*
 * Checks single tweens by advancing the engine in fixed steps and reading the tweened value, the
 * state of the handle and a log of callbacks. A tween reads its start value at its first update,
 * writes a value each update, and by default leaves the manager once it completes. The tests
 * follow that life through loops, kills, destroyed links, rewinding and throwing callbacks, with
 * an awaiting coroutine often logging when waiters resume. Step sizes are mostly binary fractions,
 * so the expected values come out exact.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tasks/Scheduler.h"
#include "engine/tasks/Task.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

namespace dreeve {
namespace {

class TweenTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    go = GameObject::Create("Mover");
  }
  Transform* tr() { return go->transform(); }
  GameObject* go = nullptr;
};

// The handle is copied into the coroutine, but the log is a reference and must outlive the wait.
// The entry shows where among the callbacks the waiter goes on.
Task<> AwaitEnd(Tween tween, std::vector<std::string>& log) {
  co_await tween.ToTask();
  log.push_back("resumed");
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndTheTweenDiesAtItsEnd) {
  Tween t = DOMoveX(tr(), 4.f, 1.f);
  Step(0.5f);
  EXPECT_FLOAT_EQ(tr()->Position().x, 3.f);  // 4 * OutQuad(0.5)
  EXPECT_TRUE(t.IsActive());
  Step(0.5f);
  EXPECT_FLOAT_EQ(tr()->Position().x, 4.f);
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(t);
  // Ending also takes the tween out of the manager, so finished tweens do not gather there.
  EXPECT_EQ(Tweens::Manager().ActiveCount(), 0u);
}

TEST_F(TweenTest, StartValueIsTakenAtTheFirstUpdate) {
  Tween t = DOLocalMove(tr(), Vector3(1, 1, 1), 1.f);
  t.SetEase(Ease::Linear);
  tr()->SetLocalPosition(Vector3(-1, -1, -1));  // after creation, before the first update
  Step(0.5f);
  // Half way from -1 to 1 is 0; a start value taken at creation would have given 0.5.
  EXPECT_FLOAT_EQ(tr()->LocalPosition().x, 0.f);
}

TEST_F(TweenTest, RelativeYoyoGoesUpAndBackWithElapsedShareOverLoops) {
  tr()->SetPosition(Vector3(5, 1, 0));
  Tween t = DOMoveY(tr(), 2.f, 0.5f);
  t.SetRelative().SetLoops(2, LoopType::Yoyo).SetEase(Ease::Linear);
  struct Frame {
    float y, share, loopShare;
  };
  // The start height is 1 and the target 1 + 2 = 3. At 0.5 s the whole run is half done, and the
  // loop share is already 0 because the boundary counts as the start of the second loop.
  const Frame frames[] = {{2.f, 0.25f, 0.5f}, {3.f, 0.5f, 0.f}, {2.f, 0.75f, 0.5f}};
  for (const auto& f : frames) {
    Step(0.25f);
    EXPECT_FLOAT_EQ(tr()->Position().y, f.y);
    EXPECT_FLOAT_EQ(t.ElapsedPercentage(true), f.share);
    EXPECT_FLOAT_EQ(t.ElapsedPercentage(false), f.loopShare);
    EXPECT_FLOAT_EQ(tr()->Position().x, 5.f);  // one axis only
  }
  Step(0.25f);
  EXPECT_FLOAT_EQ(tr()->Position().y, 1.f);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, CallbacksRunInOrderOncePerEvent) {
  std::vector<std::string> log;
  float value = 0;
  Tween t = Tweens::To<float>([&] { return value; }, [&](const float& v) { value = v; }, 1.f, 0.5f);
  t.OnStart([&] { log.push_back("start"); })
      .OnUpdate([&] { log.push_back("update " + std::to_string(value).substr(0, 4)); })
      .OnComplete([&] { log.push_back("complete"); })
      .OnKill([&] { log.push_back("kill"); })
      .SetEase(Ease::Linear);
  AwaitEnd(t, log).Forget();
  // The tween needs two of these three frames; the third shows that nothing is called again after
  // the end.
  Step(0.25f, 3);
  // On a natural end the waiter resumes between the complete and kill callbacks; when killed
  // early, it resumes after the kill.
  EXPECT_EQ(log, (std::vector<std::string>{"start", "update 0.50", "update 1.00", "complete", "resumed", "kill"}));
}

// Starts a flight and a delay of the same length in its first Update, as a paying command does.
class Launcher : public Component {
 public:
  void Update() override {
    if (launched) return;
    launched = true;
    DOMoveX(transform(), 1.f, 0.5f).SetEase(Ease::Linear).OnComplete([this] { landedAt = Time::frameCount(); });
    // The launcher is passed as a parameter because a capture would be lost with the temporary
    // lambda once the coroutine suspends.
    [](Launcher* self) -> Task<> {
      co_await Delay(0.5);
      self->arrivedAt = Time::frameCount();
    }(this)
                              .Forget();
  }
  bool launched = false;
  std::int64_t landedAt = -1, arrivedAt = -1;
};

TEST_F(TweenTest, ATweenMadeInAFrameMovesFromTheNextAndEndsWithADelayOfItsLength) {
  auto* launcher = go->AddComponent<Launcher>();
  Step(0.125f);
  EXPECT_TRUE(launcher->launched);
  EXPECT_FLOAT_EQ(tr()->Position().x, 0.f);
  Step(0.125f);
  EXPECT_FLOAT_EQ(tr()->Position().x, 0.25f);
  Step(0.125f, 3);
  EXPECT_FLOAT_EQ(tr()->Position().x, 1.f);
  // Both start in frame 1 and first advance in frame 2; 0.5 / 0.125 = 4 frames bring them to frame
  // 5 together. Code that awaits a delay as long as a flight relies on this.
  EXPECT_EQ(launcher->landedAt, 5);
  EXPECT_EQ(launcher->arrivedAt, 5);
}

TEST_F(TweenTest, ZeroDurationCompletesAtTheFirstUpdate) {
  int completes = 0;
  DOScale(tr(), 3.f, 0.f).OnComplete([&] { ++completes; });
  // Even with no duration, nothing is written at creation.
  EXPECT_FLOAT_EQ(tr()->LocalScale().x, 1.f);
  Step(0.125f);
  EXPECT_FLOAT_EQ(tr()->LocalScale().x, 3.f);
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, TweensFollowScaledTime) {
  Tween t = DOMoveZ(tr(), 1.f, 1.f);
  t.SetEase(Ease::Linear);
  Time::SetTimeScale(0.5f);
  Step(0.5f);
  // Half a second at half speed is 0.25 s of tween time.
  EXPECT_FLOAT_EQ(tr()->Position().z, 0.25f);
  Time::SetTimeScale(0.f);
  Step(0.5f);
  // A scale of 0 freezes the tween where it stands.
  EXPECT_FLOAT_EQ(tr()->Position().z, 0.25f);
}

TEST_F(TweenTest, KillByTargetEndsTheTweenAndItsAwaitableButNotOthers) {
  std::vector<std::string> log;
  Tween move = DOMove(tr(), Vector3(1, 0, 0), 1.f);
  move.OnComplete([&] { log.push_back("complete"); }).OnKill([&] { log.push_back("kill"); });
  AwaitEnd(move, log).Forget();
  float chased = 0;
  // This tween is given no target, so killing by the transform must pass it by.
  Tween free = Tweens::To<float>([&] { return chased; }, [&](const float& v) { chased = v; }, 1.f, 1.f);
  Step(0.25f);
  EXPECT_EQ(Tweens::Kill(tr()), 1);
  EXPECT_FALSE(move.IsActive());
  // Both entries come from inside the kill call, before another frame, and completion is not
  // reported.
  EXPECT_EQ(log, (std::vector<std::string>{"kill", "resumed"}));
  EXPECT_TRUE(free.IsActive());
  const float x = tr()->Position().x;
  Step(0.25f);
  EXPECT_FLOAT_EQ(tr()->Position().x, x);
  EXPECT_GT(chased, 0.f);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndFirst) {
  std::vector<std::string> log;
  Tween t = DOMoveX(tr(), 2.f, 1.f);
  t.OnComplete([&] { log.push_back("complete"); }).OnKill([&] { log.push_back("kill"); });
  Step(0.25f);
  Tweens::Kill(tr(), true);
  // The end value is written within the call, and completion is reported before the kill.
  EXPECT_FLOAT_EQ(tr()->Position().x, 2.f);
  EXPECT_EQ(log, (std::vector<std::string>{"complete", "kill"}));
}

TEST_F(TweenTest, LinkToADestroyedObjectEndsTheTweenWithoutCompleting) {
  std::vector<std::string> log;
  GameObject* other = GameObject::Create("Piece");
  float v = 0;
  Tween t = Tweens::To<float>([&] { return v; }, [&](const float& x) { v = x; }, 1.f, 1.f);
  // The getter and setter know nothing of the object, so the link is the only tie between them.
  t.SetLink(other).OnComplete([&] { log.push_back("complete"); }).OnKill([&] { log.push_back("kill"); });
  AwaitEnd(t, log).Forget();
  Step(0.25f);
  Destroy(other);
  Step(0.25f);  // destroyed at this frame's end
  EXPECT_TRUE(log.empty());
  Step(0.25f);  // the next update finds the link gone
  EXPECT_EQ(log, (std::vector<std::string>{"kill", "resumed"}));
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, PausedAndKeptTweensEndWithTheirLinkedObject) {
  std::vector<std::string> log;
  GameObject* popup = GameObject::Create("Popup");
  float v = 0;
  Tween kept = Tweens::To<float>([&] { return v; }, [&](const float& x) { v = x; }, 1.f, 0.25f);
  // Without auto-kill the tween stays in the manager after completing, and its kill callback waits
  // until something really ends it.
  kept.SetLink(popup).SetAutoKill(false).OnKill([&] { log.push_back("kept killed"); });
  Tween paused = DOScale(popup->transform(), 2.f, 1.f);
  paused.SetLink(popup).OnKill([&] { log.push_back("paused killed"); });
  Step(0.25f);
  // A paused tween no longer moves, yet its link must still be checked, or its waiter would hang
  // for good.
  paused.Pause();
  ASSERT_TRUE(kept.IsComplete());  // stands at its end, not playing
  AwaitEnd(paused, log).Forget();
  Step(0.25f);
  Destroy(popup);
  Step(0.25f);  // destroyed at this frame's end
  Step(0.25f);  // the next update finds the link gone
  EXPECT_FALSE(kept.IsActive());
  EXPECT_FALSE(paused.IsActive());
  EXPECT_EQ(log, (std::vector<std::string>{"kept killed", "paused killed", "resumed"}));
  EXPECT_EQ(Tweens::Manager().ActiveCount(), 0u);
}

TEST_F(TweenTest, TransformTweenEndsWhenItsObjectIsDestroyed) {
  Tween t = DOScale(tr(), 2.f, 1.f);
  Step(0.25f);
  // The fixture's pointer is stale from here on, so only the tween handle is read. No link was
  // set: a transform tween notices the loss by itself.
  DestroyImmediate(go);
  Step(0.25f);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, KeptTweenRewindsAndPlaysForwardAndBackward) {
  tr()->SetLocalScale(Vector3(0.f));
  int completes = 0;
  Tween t = DOScale(tr(), 1.f, 0.5f);
  t.SetEase(Ease::Linear).SetLink(go).SetAutoKill(false).OnComplete([&] { ++completes; });
  // Rewinding also pauses, so the next step leaves the scale at 0.
  t.Rewind();
  EXPECT_FALSE(t.IsPlaying());
  Step(0.25f);
  EXPECT_FLOAT_EQ(tr()->LocalScale().x, 0.f);

  t.PlayForward();
  Step(0.25f);
  EXPECT_FLOAT_EQ(tr()->LocalScale().x, 0.5f);
  t.PlayBackwards();  // from where it stands
  Step(0.125f);
  // Half the scale takes 0.25 s to undo, so after 0.125 s a quarter is left.
  EXPECT_FLOAT_EQ(tr()->LocalScale().x, 0.25f);
  // More time than is left: the tween stops at its start and stays alive, ready to play again.
  Step(0.5f);
  EXPECT_FLOAT_EQ(tr()->LocalScale().x, 0.f);
  EXPECT_FALSE(t.IsPlaying());

  t.PlayForward();
  Step(0.5f);
  // A second step past the end must neither move the tween nor complete it twice.
  Step(0.5f);
  EXPECT_FLOAT_EQ(tr()->LocalScale().x, 1.f);
  EXPECT_EQ(completes, 1);
  EXPECT_TRUE(t.IsActive());
  EXPECT_TRUE(t.IsComplete());
  t.PlayForward();  // already at its end: nothing more
  Step(0.25f);
  EXPECT_EQ(completes, 1);

  t.PlayBackwards();
  Step(0.25f);
  EXPECT_FLOAT_EQ(tr()->LocalScale().x, 0.5f);
  t.PlayForward();
  Step(0.25f);
  // Having left the end and come back to it, the tween completes a second time.
  EXPECT_EQ(completes, 2);
}

TEST_F(TweenTest, RotationTakesTheShortestWay) {
  Tween t = DORotate(tr(), Vector3(0, 350, 0), 1.f);  // 10 degrees the other way round
  t.SetEase(Ease::Linear);
  Step(0.5f);
  // Half of the -10 degree turn is -5, which reads as 355.
  EXPECT_NEAR(tr()->EulerAngles().y, 355.f, 1e-3f);
  Step(0.5f);
  // Compared as an angle between rotations, since 350 and -10 degrees are the same turn.
  EXPECT_NEAR(Math::Angle(tr()->Rotation(), Math::Euler(0, -10, 0)), 0.f, 0.05f);
}

TEST_F(TweenTest, LookAtTurnsTowardsThePoint) {
  DOLookAt(tr(), Vector3(10, 0, 0), 0.25f);
  // The step covers the whole duration, so the default ease does not affect the result.
  Step(0.25f);
  EXPECT_NEAR(Math::Angle(tr()->Forward(), Vector3(1, 0, 0)), 0.f, 0.05f);
}

TEST_F(TweenTest, JumpLandsOnTheEndWithArcsAboveTheLine) {
  tr()->SetPosition(Vector3(0, 1, 0));
  Tween t = DOJump(tr(), Vector3(4, 3, 0), 2.f, 1, 1.f);
  t.SetEase(Ease::Linear);
  Step(0.5f);
  EXPECT_FLOAT_EQ(tr()->Position().x, 2.f);
  EXPECT_FLOAT_EQ(tr()->Position().y, 2.f + 2.f);  // the line's height plus the full arc
  Step(0.25f);
  // At 0.75 s the line is at 1 + 2 * 0.75 = 2.5, and the arc has fallen to three quarters of its
  // height of 2.
  EXPECT_FLOAT_EQ(tr()->Position().y, 2.5f + 2.f * 0.75f);
  Step(0.25f);
  EXPECT_EQ(tr()->Position(), Vector3(4, 3, 0));

  // Two jumps: back on the line at the middle.
  tr()->SetLocalPosition(Vector3(0.f));
  // The end equals the start, so only the arcs show. Each of the two takes 0.5 s, with its top at
  // 0.25 s and its foot at 0.5 s.
  DOLocalJump(tr(), Vector3(0.f), 1.f, 2, 1.f).SetEase(Ease::Linear);
  Step(0.25f);
  EXPECT_FLOAT_EQ(tr()->LocalPosition().y, 1.f);
  Step(0.25f);
  EXPECT_FLOAT_EQ(tr()->LocalPosition().y, 0.f);
}

TEST_F(TweenTest, SnappingRoundsToWholeUnits) {
  DOMoveX(tr(), 4.f, 1.f, true).SetEase(Ease::Linear);
  Step(0.375f);
  EXPECT_FLOAT_EQ(tr()->Position().x, 2.f);  // 1.5 rounds to 2
}

TEST_F(TweenTest, ColourAndAlphaTweens) {
  Color c{0, 0, 0, 1};
  Tweens::To<Color>([&] { return c; }, [&](const Color& v) { c = v; }, Color{1, 0.5f, 0, 1}, 1.f).SetEase(Ease::Linear);
  Step(0.5f);
  EXPECT_FLOAT_EQ(c.r, 0.5f);
  EXPECT_FLOAT_EQ(c.g, 0.25f);
  Color faded{1, 1, 1, 1};
  Tweens::ToAlpha([&] { return faded; }, [&](const Color& v) { faded = v; }, 0.f, 0.5f).SetEase(Ease::Linear);
  Step(0.25f);
  EXPECT_FLOAT_EQ(faded.a, 0.5f);
  // The other channels keep the values the getter returned.
  EXPECT_FLOAT_EQ(faded.r, 1.f);
}

TEST_F(TweenTest, AuthoredEaseFunction) {
  float v = 0;
  // The function takes the place of a named ease: it receives the share of time and returns the
  // share of the way. The value thus jumps to 10 at half time, well before the tween ends.
  Tweens::To<float>([&] { return v; }, [&](const float& x) { v = x; }, 10.f, 1.f).SetEase([](float t) {
    return t < 0.5f ? 0.f : 1.f;
  });
  Step(0.25f);
  EXPECT_FLOAT_EQ(v, 0.f);
  Step(0.5f);
  EXPECT_FLOAT_EQ(v, 10.f);
}

TEST_F(TweenTest, AThrowingCallbackIsLoggedAndOtherTweensGoOn) {
  LogCapture logs;
  float a = 0, b = 0;
  Tweens::To<float>([&] { return a; }, [&](const float& v) { a = v; }, 1.f, 1.f).OnUpdate([] {
    throw std::runtime_error("boom");
  });
  Tweens::To<float>([&] { return b; }, [&](const float& v) { b = v; }, 1.f, 1.f);
  Step(0.5f);
  // The setter ran before the callback threw, so this tween has moved as well.
  EXPECT_GT(a, 0.f);
  EXPECT_GT(b, 0.f);
  EXPECT_EQ(logs.Count(LogLevel::Error, "boom"), 1);
}

TEST_F(TweenTest, AThrowingGetterOrSetterIsLoggedAndTheTweensStillEnd) {
  LogCapture logs;
  float b = 0;
  std::vector<std::string> ended;
  Tweens::To<float>([]() -> float { throw std::runtime_error("bad getter"); }, [](const float&) {}, 1.f, 1.f)
      .OnComplete([&] { ended.push_back("getter"); });
  Tweens::To<float>([] { return 0.f; }, [](const float&) { throw std::runtime_error("bad setter"); }, 1.f, 1.f)
      .OnComplete([&] { ended.push_back("setter"); });
  Tweens::To<float>([&] { return b; }, [&](const float& v) { b = v; }, 1.f, 1.f).OnComplete([&] {
    ended.push_back("plain");
  });
  Step(0.5f);
  EXPECT_GT(b, 0.f);  // the tweens after the throwing ones still move
  Step(0.5f);
  EXPECT_FLOAT_EQ(b, 1.f);
  // A failing getter or setter does not stop the clock of its tween, so completion still arrives,
  // in the order of creation.
  EXPECT_EQ(ended, (std::vector<std::string>{"getter", "setter", "plain"}));
  // The start value is asked for once, at the first update, so two steps log one error.
  EXPECT_EQ(logs.Count(LogLevel::Error, "bad getter"), 1);
  // The setter is called at each of the two updates and fails both times.
  EXPECT_EQ(logs.Count(LogLevel::Error, "bad setter"), 2);
  EXPECT_EQ(Tweens::Manager().ActiveCount(), 0u);
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilledAndCannotBeCompleted) {
  int completes = 0;
  Tween t = DOMoveX(tr(), 1.f, 0.5f);
  t.SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart).OnComplete([&] { ++completes; });
  Step(0.125f, 11);  // 1.375 s: the third loop, a quarter in
  EXPECT_FLOAT_EQ(tr()->Position().x, 0.75f);
  // 1.375 / 0.5 = 2.75: two whole loops, and 0.75 of the current one.
  EXPECT_EQ(t.CompletedLoops(), 2);
  EXPECT_FLOAT_EQ(t.ElapsedPercentage(), 0.75f);  // endless: the share of the current loop
  // An endless tween has no end to jump to, so this call changes nothing.
  t.Complete();
  EXPECT_TRUE(t.IsActive());
  t.Kill();
  EXPECT_FALSE(t.IsActive());
  // The end of a loop does not count as completion.
  EXPECT_EQ(completes, 0);
}

TEST_F(TweenTest, CallbacksMayKillTheirTweenOrStartTheNextOne) {
  float v = 0;
  Tween first = Tweens::To<float>([&] { return v; }, [&](const float& x) { v = x; }, 1.f, 1.f);
  first.SetEase(Ease::Linear).OnUpdate([&] {
    // Killing from inside the tween's own update must hold up while the manager is still going
    // through its tweens. It happens at 0.5 s, the third step.
    if (v >= 0.5f) first.Kill();
  });
  Tween second;
  Tween chained = DOMoveY(tr(), 1.f, 0.25f);
  chained.SetEase(Ease::Linear).OnComplete([&] { second = DOMoveY(tr(), 0.f, 0.25f).SetEase(Ease::Linear); });
  Step(0.25f);
  EXPECT_TRUE(second.IsActive());
  EXPECT_FLOAT_EQ(tr()->Position().y, 1.f);  // the tween made in the callback waits for the next frame
  Step(0.125f);
  EXPECT_FLOAT_EQ(tr()->Position().y, 0.5f);
  EXPECT_TRUE(first.IsActive());
  // The new tween reaches its 0.25 s here, counted from the frame after its creation.
  Step(0.125f);
  EXPECT_FALSE(second.IsActive());
  EXPECT_FALSE(first.IsActive());
  EXPECT_FLOAT_EQ(v, 0.5f);
  Step(0.125f);
  EXPECT_FLOAT_EQ(v, 0.5f);
}

TEST_F(TweenTest, EmptyHandlesAreHarmless) {
  Tween none;
  none.SetEase(Ease::InBack).Play();
  none.Kill();
  EXPECT_FALSE(none.IsActive());
  EXPECT_EQ(none.ElapsedPercentage(), 0.f);
  // Awaiting an empty handle goes straight on instead of waiting for an end that cannot come.
  EXPECT_TRUE(none.ToTask().IsCompleted());
  // A null transform yields a handle that is not active, so callers may chain settings on it.
  EXPECT_FALSE(DOMove(nullptr, Vector3(0.f), 1.f).IsActive());
}

TEST(TweenShutdownTest, AwaitersOfARunningTweenAreCancelledWhenTheEngineGoes) {
  Log::SetConsoleEnabled(false);
  // Declared outside the block so that it outlives the engine and its final state can be read.
  Task<> waiting;
  {
    Engine engine;
    // Declared after the engine, so it is destroyed first: shutdown must cancel the waiter without
    // calling the getter or setter.
    float v = 0;
    Tween t = Tweens::To<float>([&] { return v; }, [&](const float& x) { v = x; }, 1.f, 5.f);
    waiting = t.ToTask();
    engine.Tick(0.25f);
    EXPECT_FALSE(waiting.IsCompleted());
  }
  // Shutdown is reported as cancellation, unlike a kill, after which a waiter resumes and carries
  // on.
  EXPECT_TRUE(waiting.IsCanceled());
}

}  // namespace
}  // namespace dreeve
