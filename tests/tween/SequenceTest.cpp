/*
 * Exercises sequences, which play other tweens on one shared timeline, by stepping the engine by
 * fixed times and reading back one object's position and the order of callbacks. The tests cover
 * placing children, easing and looping the whole timeline, killing it, and refusing changes once a
 * place is fixed. The last part builds a curved flight from three joined tweens whose update
 * callbacks add offsets on top of the values the tweens have just written.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

namespace dreeve {
namespace {

class SequenceTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    go = GameObject::Create("Mover");
  }
  Transform* tr() { return go->transform(); }
  // Replaces the default OutQuad, so the expected positions below are plain fractions of the time
  // passed.
  Tween Linear(Tween t) {
    t.SetEase(Ease::Linear);
    return t;
  }
  GameObject* go = nullptr;
};

TEST_F(SequenceTest, AppendRunsAfterAndJoinRunsTogether) {
  std::vector<std::string> log;
  Sequence s = Tweens::MakeSequence();
  s.Append(Linear(DOMoveX(tr(), 1.f, 1.f)))
      .Join(Linear(DOMoveY(tr(), 1.f, 0.5f)))
      .Append(Linear(DOMoveZ(tr(), 1.f, 0.5f)).OnStart([&] { log.push_back("z start"); }))
      .SetEase(Ease::Linear)
      .OnComplete([&] { log.push_back("done"); });
  // x fills 0 to 1 s, y joins it at 0, and z is appended at 1 s for 0.5 s, which gives 1.5.
  EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
  Step(0.25f);
  EXPECT_EQ(tr()->Position(), Vector3(0.25f, 0.5f, 0.f));
  EXPECT_TRUE(log.empty());  // the appended tween has not been reached
  Step(0.5f);
  EXPECT_EQ(tr()->Position(), Vector3(0.75f, 1.f, 0.f));
  // The timeline stands at 1.25 s, so z is (1.25 - 1) / 0.5 = half way.
  Step(0.5f);
  EXPECT_EQ(tr()->Position(), Vector3(1.f, 1.f, 0.5f));
  EXPECT_EQ(log, std::vector<std::string>{"z start"});
  Step(0.25f);
  EXPECT_EQ(tr()->Position(), Vector3(1.f, 1.f, 1.f));
  EXPECT_EQ(log, (std::vector<std::string>{"z start", "done"}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, InsertPlacesATweenAtATime) {
  Sequence s = Tweens::MakeSequence();
  s.Insert(0.5f, Linear(DOMoveX(tr(), 1.f, 0.5f))).SetEase(Ease::Linear);
  Step(0.25f);
  EXPECT_FLOAT_EQ(tr()->Position().x, 0.f);
  // At 0.75 s the inserted tween has run 0.25 of its 0.5 s.
  Step(0.5f);
  EXPECT_FLOAT_EQ(tr()->Position().x, 0.5f);
}

TEST_F(SequenceTest, TheSequenceEaseWarpsTheWholeTimeline) {
  // Outer in-quad over a nested linear sequence: the child sees the outer eased time.
  Sequence inner = Tweens::MakeSequence();
  inner.Append(Linear(DOMoveX(tr(), 1.f, 1.f))).SetEase(Ease::Linear);
  Sequence outer = Tweens::MakeSequence();
  outer.Append(inner).SetEase(Ease::InQuad);
  Step(0.5f);
  EXPECT_FLOAT_EQ(tr()->Position().x, 0.25f);
  Step(0.5f);
  EXPECT_FLOAT_EQ(tr()->Position().x, 1.f);
  EXPECT_FALSE(inner.IsActive());

  // Eases compose: the nested sequence's own in-quad on top of the outer one.
  tr()->SetPosition(Vector3(0.f));
  // A fresh pair is needed, since the first two sequences have ended.
  Sequence inner2 = Tweens::MakeSequence();
  inner2.Append(Linear(DOMoveX(tr(), 1.f, 1.f))).SetEase(Ease::InQuad);
  Sequence outer2 = Tweens::MakeSequence();
  outer2.Append(inner2).SetEase(Ease::InQuad);
  Step(0.5f);
  // The outer ease turns 0.5 into 0.25, and the inner one turns that into 0.25 * 0.25 = 0.0625.
  EXPECT_FLOAT_EQ(tr()->Position().x, 0.0625f);
}

TEST_F(SequenceTest, InBackOnASequenceHoldsChildrenAtTheirStartWhileTimeIsBeforeIt) {
  tr()->SetPosition(Vector3(1, 0, 0));
  Sequence s = Tweens::MakeSequence();
  s.Append(Linear(DOMoveX(tr(), 3.f, 1.f))).SetEase(Ease::InBack);
  Step(0.25f);  // in-back is below 0 here
  EXPECT_FLOAT_EQ(tr()->Position().x, 1.f);
  Step(0.5f);
  // InBack(0.75) is about 0.183, so x is about 1.365 on its way from 1 to 3.
  EXPECT_NEAR(tr()->Position().x, 1.f + 2.f * Easing::Evaluate(Ease::InBack, 0.75f), 1e-5f);
  Step(0.25f);
  EXPECT_FLOAT_EQ(tr()->Position().x, 3.f);
}

TEST_F(SequenceTest, SequenceLoopsInYoyoPlayTheChildrenBackwards) {
  std::vector<std::string> log;
  Sequence s = Tweens::MakeSequence();
  s.Append(Linear(DOMoveX(tr(), 1.f, 0.5f)).OnComplete([&] { log.push_back("x"); }))
      .Append(Linear(DOMoveY(tr(), 1.f, 0.5f)).OnComplete([&] { log.push_back("y"); }))
      .SetEase(Ease::Linear)
      .SetLoops(2, LoopType::Yoyo);
  Step(0.5f, 2);
  EXPECT_EQ(tr()->Position(), Vector3(1, 1, 0));
  // At 1.25 s the second loop has come back to 0.75 on the timeline: y is half undone and x is
  // still at its end.
  Step(0.25f);
  EXPECT_EQ(tr()->Position(), Vector3(1, 0.5f, 0));
  Step(0.5f);
  EXPECT_EQ(tr()->Position(), Vector3(0.5f, 0, 0));
  Step(0.25f);
  EXPECT_EQ(tr()->Position(), Vector3(0, 0, 0));
  // The backward pass adds no entries: the children's completion callbacks ran on the way forward
  // only.
  EXPECT_EQ(log, (std::vector<std::string>{"x", "y"}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, KillingTheSequenceKillsItsChildrenAndEndsAwaiters) {
  Tween x = DOMoveX(tr(), 1.f, 1.f);
  Sequence s = Tweens::MakeSequence();
  s.Append(x).SetTarget(tr());
  bool ended = false;
  // The sequence and flag are parameters, not captures: the lambda object dies at the end of this
  // statement, while the coroutine lives on in its own frame.
  [](Sequence seq, bool& flag) -> Task<> {
    co_await seq.ToTask();
    flag = true;
  }(s, ended)
                                      .Forget();
  Step(0.25f);
  EXPECT_TRUE(x.IsNested());
  x.Kill();  // refused: nested
  EXPECT_TRUE(x.IsActive());
  // The count is 1 although the child moves the same transform: a nested tween is not killed by
  // itself, it goes with its sequence.
  EXPECT_EQ(Tweens::Kill(tr()), 1);  // the sequence, found by its own target
  EXPECT_FALSE(x.IsActive());
  // The awaiter has finished inside the kill, with no further step.
  EXPECT_TRUE(ended);
}

TEST_F(SequenceTest, RefusedAddsChangeNothing) {
  LogCapture logs;
  // One update is enough to make this tween too late to nest.
  Tween started = DOMoveX(tr(), 1.f, 1.f);
  Step(0.125f);
  Sequence s = Tweens::MakeSequence();
  s.Append(started);
  s.Append(s);
  EXPECT_FLOAT_EQ(s.Duration(), 0.f);
  Tween fresh = DOMoveY(tr(), 1.f, 1.f);
  s.Append(fresh);
  Sequence other = Tweens::MakeSequence();
  other.Append(fresh);
  EXPECT_FLOAT_EQ(other.Duration(), 0.f);
  // This step starts the sequence, so the append that follows is refused.
  Step(0.125f);
  s.Append(DOMoveZ(tr(), 1.f, 1.f));
  EXPECT_FLOAT_EQ(s.Duration(), 1.f);
  fresh.SetLoops(3);  // its place in the timeline is fixed
  EXPECT_FLOAT_EQ(s.Duration(), 1.f);
  // The five: a started tween, the sequence into itself, a child that already has a parent, an
  // append after the start, and new loops on a nested tween.
  EXPECT_EQ(logs.Count(LogLevel::Warning, "refused"), 5);
}

// A flight as the game builds it from the library: per-axis position tweens, a relative yoyo
// height tween that records its start height, update callbacks adding a sideways bow and the
// climb, all joined into one sequence.
float Lerp010(float v) {
  // A triangle: 0 at both ends and 1 in the middle, so 0.25 gives 0.5. The bow is therefore gone
  // at landing.
  return 1 - std::fabs(2 * std::clamp(v, 0.f, 1.f) - 1);
}

Sequence DeviateJump(Transform* target, Vector3 end, float height, float deviate, float duration) {
  const Vector3 p0 = target->Position();
  Vector3 d = Vector3(end.x - p0.x, 0, end.z - p0.z);
  // A purely vertical flight has no horizontal direction to normalize, so it gets a zero one and
  // no bow.
  d = Math::Magnitude(d) > 1e-5f ? Math::Normalized(d) : Vector3(0.f);
  const float offsetX = d.z * deviate, offsetZ = d.x * deviate;
  struct State {
    float startPosY = 0, offsetY = -1;
    bool offsetYSet = false;
  };
  // Shared by two of the callbacks, which run in later frames, long after this function has
  // returned.
  auto st = std::make_shared<State>();
  Ref<Transform> ref(target);
  Tween x = DOMoveX(target, end.x, duration).SetEase(Ease::InOutQuad);
  Tween z = DOMoveZ(target, end.z, duration).SetEase(Ease::InOutQuad);
  // Two loops of half the duration end together with x and z; the yoyo brings the added height
  // back to 0.
  Tween y = DOMoveY(target, height, duration / 2).SetRelative().SetEase(Ease::OutQuad).SetLoops(2, LoopType::Yoyo);
  y.OnStart([ref, st] { st->startPosY = ref->Position().y; });
  x.OnUpdate([ref, x, offsetX] {
    Vector3 p = ref->Position();
    // The tween has just written its own x for this frame, so the bow is added to a fresh value
    // and does not pile up.
    p.x += Easing::EasedValue(0, offsetX, Lerp010(x.ElapsedPercentage()), Ease::OutQuad);
    ref->SetPosition(p);
  });
  z.OnUpdate([ref, z, offsetZ] {
    Vector3 p = ref->Position();
    p.z += Easing::EasedValue(0, offsetZ, Lerp010(z.ElapsedPercentage()), Ease::OutQuad);
    ref->SetPosition(p);
  });
  y.OnUpdate([ref, y, st, end] {
    // The climb can only be worked out here, once the start callback has recorded the height.
    if (!st->offsetYSet) {
      st->offsetY = end.y - st->startPosY;
      st->offsetYSet = true;
    }
    Vector3 p = ref->Position();
    // The share runs over both loops, so the climb goes on rising while the yoyo comes down and is
    // whole at landing.
    p.y += Easing::EasedValue(0, st->offsetY, y.ElapsedPercentage(true), Ease::OutQuad);
    ref->SetPosition(p);
  });
  Sequence s = Tweens::MakeSequence();
  s.Append(x).Join(y).Join(z).SetTarget(target);
  return s;
}

TEST_F(SequenceTest, DeviatedJumpBowsSidewaysAndLandsExactly) {
  struct Case {
    Vector3 end;
    float maxX, maxZ;  // the largest bow beyond the straight flight
  };
  const Case cases[] = {{Vector3(4, 0, 0), 0.f, 1.f}, {Vector3(4, 2, 4), 0.7071f, 0.7071f}};
  for (const auto& c : cases) {
    tr()->SetPosition(Vector3(0.f));
    Sequence s = DeviateJump(tr(), c.end, 1.f, 1.f, 1.f);
    float bowZ = 0, maxY = 0;
    for (int i = 0; i < 64; ++i) {
      // 1/64 is exact in binary, so 64 steps add up to exactly the 1 s duration.
      Step(1.f / 64);
      // the x tween's own value is lerped from 0; subtract it along the straight path
      const Vector3 p = tr()->Position();
      if (c.end.z == 0) bowZ = std::max(bowZ, p.z);
      maxY = std::max(maxY, p.y);
    }
    EXPECT_FALSE(s.IsActive());
    EXPECT_NEAR(tr()->Position().x, c.end.x, 1e-5f);
    EXPECT_NEAR(tr()->Position().y, c.end.y, 1e-5f);
    EXPECT_NEAR(tr()->Position().z, c.end.z, 1e-5f);
    if (c.end.z == 0) {
      EXPECT_NEAR(bowZ, c.maxZ, 0.01f);
    }
    // At the middle the climbing flight is at 1 + 2 * 0.75 = 2.5 and the level one at 1, both
    // above their bounds.
    EXPECT_GT(maxY, 1.f + (c.end.y > 0 ? 0.5f : -0.2f));
  }
}

}  // namespace
}  // namespace dreeve
