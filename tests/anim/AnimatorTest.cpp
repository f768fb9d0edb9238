/*
 * Runs an Animator inside a test engine and checks its state changes, clip events, curves, layers
 * and warnings. A test sets parameters, advances the engine with Step(seconds, frames), then looks
 * at the current state, the driver's counter or the bone transforms. Clip events reach components
 * through the method names registered in the TypeRegistry that SetUp hands to the AnimationSystem.
 * The animator only borrows its controller, so game objects must be destroyed before the
 * controller they use. The step lengths are sums of powers of two, so clip times add up exactly in
 * float and an end is hit on the expected frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "tests/anim/AnimTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace dreeve {
namespace {

/// Receives the mining clip's end, as the character's animator driver does.
class MiningDriver : public Component {
 public:
  // Called by name from the clip event. Setting the id to 0 inside the event lets the animator
  // leave Mining in that same frame; with resetOnStop off the id stays and the swing loops.
  void StopMining() {
    ++stops;
    if (animator != nullptr && resetOnStop) animator->SetInteger("MiningId", 0);
  }
  Animator* animator = nullptr;
  bool resetOnStop = true;
  int stops = 0;
};

/// Reads the tool bone's scale in each physics step, as the tool's hit window does.
class BoneReader : public Component {
 public:
  // Adds one entry per physics step, so a single frame can add several.
  void FixedUpdate() override { seen.push_back(transform()->LocalScale().x); }
  std::vector<float> seen;
};

class AnimatorTest : public test::EngineTest {
 protected:
  void SetUp() override {
    // Has to come first, as the lines below use the engine.
    EngineTest::SetUp();
    // The registered name must equal the function name in the clip's event, or the event finds no
    // receiver.
    registry.RegisterComponent<MiningDriver>("MiningDriver").Method("StopMining", &MiningDriver::StopMining);
    // The system keeps a pointer to the fixture's registry, so types that a test registers later
    // are found as well.
    engine->System<AnimationSystem>().registry = &registry;
    controller =
        AnimatorController::Parse(test::ReadAnimFixture("Character.controller.json"), "Character.controller.json");
    go = GameObject::Create("Character");
    // The names and nesting of Rig and ToolBone matter, because the fixture's curves find their
    // targets by path below the animator's object.
    rig = GameObject::Create("Rig", go->transform());
    bone = GameObject::Create("ToolBone", rig->transform());
    animator = go->AddComponent<Animator>();
    animator->controller = controller.get();
    driver = go->AddComponent<MiningDriver>();
    driver->animator = animator;
  }
  void TearDown() override {
    engine.reset();  // objects go before the controller they point at
    controller.reset();
  }

  TypeRegistry registry;
  // Owns the controller that the animator holds as a raw pointer.
  std::unique_ptr<AnimatorController> controller;
  GameObject *go = nullptr, *rig = nullptr, *bone = nullptr;
  Animator* animator = nullptr;
  MiningDriver* driver = nullptr;
};

TEST_F(AnimatorTest, ClipEventEndsTheSwingOncePerClipEnd) {
  animator->SetInteger("MiningId", 3);
  // Entering a state by a transition uses up the frame: the swing starts at 0 and this 0.125 s
  // does not count towards it. The three frames after it therefore give 0.375 s, and the fourth
  // 0.5 s.
  Step(0.125f);
  EXPECT_EQ(animator->CurrentStateName(), "Mining");
  Step(0.125f, 3);  // 0.375 s into the 0.5 s swing
  EXPECT_EQ(driver->stops, 0);
  Step(0.125f);  // reaches the end: the event resets the id, the transition leaves
  EXPECT_EQ(driver->stops, 1);
  EXPECT_EQ(animator->GetInteger("MiningId"), 0);
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
  // One more second in Idle must not raise the event again.
  Step(0.125f, 8);
  EXPECT_EQ(driver->stops, 1);
}

TEST_F(AnimatorTest, ALoopingClipRaisesItsEventAtEveryEnd) {
  driver->resetOnStop = false;
  animator->SetInteger("MiningId", 1);
  Step(0.125f);    // enters Mining
  Step(0.25f, 2);  // 0.5: first end
  EXPECT_EQ(driver->stops, 1);
  Step(0.5f, 2);  // 1.0 and 1.5
  EXPECT_EQ(driver->stops, 3);
  // The clip time goes from 1.5 to 2.75 and passes the ends at 2.0 and 2.5, so the count rises by
  // two, from 3 to 5: events are raised per end passed, not per frame.
  Step(1.25f);  // one long frame passes two ends
  EXPECT_EQ(driver->stops, 5);
}

TEST_F(AnimatorTest, ATriggerIsConsumedByItsTransition) {
  animator->SetTrigger("Hit");
  // Reading a trigger does not consume it; only a transition that uses it or ResetTrigger clears
  // it.
  EXPECT_TRUE(animator->GetBool("Hit"));
  Step(0.125f);
  EXPECT_EQ(animator->CurrentStateName(), "Hit");
  EXPECT_FALSE(animator->GetBool("Hit"));
  Step(0.125f);
  EXPECT_EQ(animator->CurrentStateName(), "Hit");
  Step(0.125f);  // the hit clip's exit time
  EXPECT_EQ(animator->CurrentStateName(), "Idle");

  // A trigger no transition uses yet stays set until one does or it is reset.
  animator->SetInteger("MiningId", 2);
  Step(0.125f);
  animator->SetTrigger("Hit");
  Step(0.125f);
  EXPECT_EQ(animator->CurrentStateName(), "Mining");
  EXPECT_TRUE(animator->GetBool("Hit"));
  animator->ResetTrigger("Hit");
  EXPECT_FALSE(animator->GetBool("Hit"));
}

TEST_F(AnimatorTest, AnyStateTransitionNeedsAllConditionsAndDoesNotReenterItself) {
  animator->SetTrigger("Die");
  Step(0.125f);
  EXPECT_EQ(animator->CurrentStateName(), "Idle");  // "Dead" is still false
  animator->SetBool("Dead", true);
  Step(0.125f);
  EXPECT_EQ(animator->CurrentStateName(), "Dead");
  Step(0.125f);
  // The first "Die" was consumed on entering Dead, so it is set again with "Dead" still true. Both
  // conditions hold, yet the transition must not lead back into its own target, and so the trigger
  // stays set.
  animator->SetTrigger("Die");
  Step(0.125f);
  EXPECT_EQ(animator->CurrentStateName(), "Dead");
  // Entered at 0, then two frames of 0.125 s in a clip of 2 s: 0.25 / 2 = 0.125. A restart would
  // give a smaller value.
  EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.25f / 2.f);  // not restarted
  EXPECT_TRUE(animator->GetBool("Die"));
}

TEST_F(AnimatorTest, DampedFloatConvergesWithoutOvershoot) {
  float previous = 0;
  for (int i = 0; i < 16; ++i) {
    // Each call moves the value by itself, from the damping time 0.1 and the frame time 0.125, so
    // no Step is needed.
    animator->SetFloat("ClampMoveSpeed", 1.f, 0.1f, 0.125f);
    const float v = animator->GetFloat("ClampMoveSpeed");
    EXPECT_GE(v, previous);
    // Strict growth is asked of the first four calls only; close to the target a call may leave
    // the float unchanged.
    if (i < 4) {
      EXPECT_GT(v, previous);
    }
    EXPECT_LE(v, 1.f);
    previous = v;
  }
  EXPECT_NEAR(previous, 1.f, 1e-3f);
  // A damping time of 0 puts the value on the target at once, here downwards from about 1.
  animator->SetFloat("ClampMoveSpeed", 0.25f, 0.f, 0.125f);
  EXPECT_FLOAT_EQ(animator->GetFloat("ClampMoveSpeed"), 0.25f);
  animator->SetFloat("ClampMoveSpeed", 0.5f);
  EXPECT_FLOAT_EQ(animator->GetFloat("ClampMoveSpeed"), 0.5f);
}

TEST_F(AnimatorTest, CurveDrivesTheBoneScaleThatThePhysicsStepsRead) {
  auto* reader = bone->AddComponent<BoneReader>();
  animator->SetInteger("MiningId", 1);
  // Keeps the state in Mining when the last frame reaches the clip's end at 0.5 s.
  driver->resetOnStop = false;
  Step(0.25f);  // enters Mining at 0, the bone is written at scale 0
  EXPECT_FLOAT_EQ(bone->transform()->LocalScale().x, 0.f);
  Step(0.25f);
  EXPECT_FLOAT_EQ(bone->transform()->LocalScale().x, 0.5f);
  // Drops the earlier readings, so that what remains comes from the next frame alone.
  reader->seen.clear();
  Step(0.125f);
  // This frame's physics steps ran before the animator and saw last frame's pose.
  ASSERT_FALSE(reader->seen.empty());
  for (float s : reader->seen) EXPECT_FLOAT_EQ(s, 0.5f);
  EXPECT_FLOAT_EQ(bone->transform()->LocalScale().x, 0.75f);
  reader->seen.clear();
  Step(0.125f);
  for (float s : reader->seen) EXPECT_FLOAT_EQ(s, 0.75f);
}

TEST_F(AnimatorTest, LayerWeightBlendsTheUpperLayerCurves) {
  rig->transform()->SetLocalPosition(Vector3(0, 1, 0));
  Step(0.125f);
  EXPECT_FLOAT_EQ(rig->transform()->LocalPosition().y, 1.f);  // weight 0
  const int upper = animator->GetLayerIndex("Upper");
  ASSERT_EQ(upper, 1);
  animator->SetLayerWeight(upper, 0.5f);
  Step(0.125f);
  // The curve's value is 2 and the rig was placed at 1, so half weight gives 1 + 0.5 * (2 - 1) =
  // 1.5.
  EXPECT_FLOAT_EQ(rig->transform()->LocalPosition().y, 1.5f);
  animator->SetLayerWeight(upper, 1.f);
  Step(0.125f);
  EXPECT_FLOAT_EQ(rig->transform()->LocalPosition().y, 2.f);
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(upper), 1.f);
  // The base layer has full weight without being given one.
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(0), 1.f);
}

TEST_F(AnimatorTest, DisablingPausesAndEnablingResumes) {
  driver->resetOnStop = false;
  animator->SetInteger("MiningId", 1);
  Step(0.125f);
  Step(0.125f);
  animator->SetEnabled(false);
  // Two seconds would pass four clip ends if the disabled animator still ran.
  Step(0.5f, 4);
  EXPECT_EQ(driver->stops, 0);
  // One frame entered Mining and one advanced it: 0.125 / 0.5 = 0.25, unchanged by the pause.
  // Three more frames then complete the clip.
  EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.25f);
  animator->SetEnabled(true);
  Step(0.125f, 3);
  EXPECT_EQ(driver->stops, 1);
  // Deactivating the whole object stops the animator just as disabling the component does.
  go->SetActive(false);
  Step(0.5f);
  EXPECT_EQ(driver->stops, 1);
}

TEST_F(AnimatorTest, BadParameterUseWarnsOnceAndChangesNothing) {
  LogCapture logs;
  animator->SetFloat("Speed", 1.f);
  animator->SetFloat("Speed", 2.f);
  animator->SetFloat("MiningId", 1.f);
  EXPECT_EQ(animator->GetInteger("MiningId"), 0);
  EXPECT_EQ(logs.Count(LogLevel::Warning, "parameter \"Speed\" does not exist"), 1);
  EXPECT_EQ(logs.Count(LogLevel::Warning, "parameter \"MiningId\" is a Int, not a Float"), 1);

  // Setting, reading and stepping without a controller share one warning, and reads give false or
  // an empty name.
  auto* bare = GameObject::Create("Bare")->AddComponent<Animator>();
  bare->SetBool("Dead", true);
  EXPECT_FALSE(bare->GetBool("Dead"));
  EXPECT_EQ(bare->CurrentStateName(), "");
  Step(0.125f);
  EXPECT_EQ(logs.Count(LogLevel::Warning, "no controller"), 1);
}

TEST_F(AnimatorTest, AnEventWithoutReceiverIsAnError) {
  LogCapture logs;
  DestroyImmediate(driver);
  animator->SetInteger("MiningId", 1);
  Step(0.125f);
  Step(0.5f);
  EXPECT_EQ(logs.Count(LogLevel::Error, "clip event \"StopMining\" of state \"Mining\" has no receiver"), 1);
}

TEST_F(AnimatorTest, EventArgumentsReachTheMethodAndABadOneIsANamedError) {
  class Counter : public Component {
   public:
    void Add(int n) { total += n; }
    int total = 0;
  };
  registry.RegisterComponent<Counter>("Counter").Method("Add", &Counter::Add);
  auto* counter = go->AddComponent<Counter>();
  auto steps = AnimatorController::Parse(Json::parse(R"({"states": [{"name": "Walk", "clip": {"length": 1, "loop": true,
      "events": [{"time": 0, "function": "Add", "arg": 2}, {"time": 0.5, "function": "Add", "arg": "left"}]}}]})"),
                                         "Walk.controller.json");
  animator->controller = steps.get();
  LogCapture logs;
  Step(0.25f);  // the event at 0 fires as the state starts
  EXPECT_EQ(counter->total, 2);
  // A default state already advances in its first frame, unlike one entered by a transition, so
  // this frame brings the clip to 0.5 and raises the event whose argument is text.
  Step(0.25f);
  EXPECT_EQ(logs.Count(LogLevel::Error, "Walk.controller.json: states[0].clip.events[1].arg: expected a whole number"),
            1);
  // The clip reaches 1.0 and wraps, so the event at 0 adds 2 again; the failed event did not stop
  // the later ones.
  Step(0.5f);
  EXPECT_EQ(counter->total, 4);
  DestroyImmediate(go);  // before the controller goes
}

TEST_F(AnimatorTest, AReceiverThrowingANonStandardExceptionIsLoggedAndTheNextReceiverStillGetsTheEvent) {
  // Not derived from std::exception, so a handler for that type alone would let it through.
  struct NotAStandardException {};
  class Breaker : public Component {
   public:
    void Tick() { throw NotAStandardException{}; }
  };
  class Counter : public Component {
   public:
    void Tick() { ++ticks; }
    int ticks = 0;
  };
  registry.RegisterComponent<Breaker>("Breaker").Method("Tick", &Breaker::Tick);
  registry.RegisterComponent<Counter>("Counter").Method("Tick", &Counter::Tick);
  // Added before the Counter, so that the throw comes ahead of the receiver that must still be
  // called.
  go->AddComponent<Breaker>();
  auto* counter = go->AddComponent<Counter>();
  auto ticking = AnimatorController::Parse(Json::parse(R"({"states": [{"name": "Walk", "clip": {"length": 1,
      "loop": true, "events": [{"time": 0, "function": "Tick"}]}}]})"),
                                           "Walk.controller.json");
  animator->controller = ticking.get();
  LogCapture logs;
  Step(0.25f);
  EXPECT_EQ(counter->ticks, 1);
  EXPECT_EQ(logs.Count(LogLevel::Error, "[Animator] clip event \"Tick\" failed: an exception of an unknown type"), 1);
  DestroyImmediate(go);  // before the controller goes
}

TEST_F(AnimatorTest, AnEventMayDestroyItsAnimator) {
  class Destroyer : public Component {
   public:
    // Destroys the object while its animator is still raising the event, so the update must not
    // touch the animator afterwards.
    void StopMining() { DestroyImmediate(gameObject()); }
  };
  registry.RegisterComponent<Destroyer>("Destroyer").Method("StopMining", &Destroyer::StopMining);
  // Leaves the Destroyer as the only receiver of "StopMining".
  DestroyImmediate(driver);
  go->AddComponent<Destroyer>();
  Ref<GameObject> ref(go);
  animator->SetInteger("MiningId", 1);
  Step(0.125f);
  Step(0.5f);
  // A Ref turns false once its object is destroyed, while the raw pointers go and animator now
  // dangle.
  EXPECT_FALSE(ref);
  // One more frame checks that the system no longer updates the destroyed animator.
  Step(0.125f);
}

}  // namespace
}  // namespace dreeve
