/*
 * Checks which components an engine frame visits in each phase, in what order, and what happens
 * when objects are made, woken, moved, disabled or destroyed partway through. Static assertions
 * first pin the phase mask worked out from a component's type. The tests then build small scenes
 * whose components write "label.hook" lines into a journal held by the fixture, step the engine
 * and compare the journal with an exact sequence. Actions hooked into a component's Start or
 * update calls let a test change the scene in the middle of a pass. Positions matter throughout,
 * because creation order decides who is still to come.
 */
#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "tests/core/Recorder.h"
#include "tests/support/EngineFixture.h"

namespace dreeve::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One bit each, so comparing a whole mask with one of these also shows that no other phase was
// picked up.
constexpr FramePhaseMask kFixed = PhaseBit(FramePhase::FixedUpdate);
constexpr FramePhaseMask kUpdate = PhaseBit(FramePhase::Update);
constexpr FramePhaseMask kLate = PhaseBit(FramePhase::LateUpdate);

// Writes "<label>.<hook>" for the hooks it has, into a journal the test owns.
class Journaling : public Component {
 public:
  // The journal is borrowed through a raw pointer and has to outlive the component, which may
  // still write to it while being torn down.
  Journaling(std::vector<std::string>* journal, std::string label) : journal_(journal), label_(std::move(label)) {}
  /// Runs once, right after the hook of this name was written.
  void RunOnceIn(std::string hook, std::function<void()> action) {
    // There is one slot: arming again replaces an action that has not fired yet. The name is
    // compared without the label, as in "Start" or "LateUpdate".
    armedHook_ = std::move(hook);
    armed_ = std::move(action);
  }

 protected:
  // Every type derived from this one logs its Start, yet Start adds no phase bit: StartOnly has
  // mask 0 and is still started.
  void Start() override { Write("Start"); }
  void Write(const char* hook) {
    journal_->push_back(label_ + "." + hook);
    // The slot is emptied before the call and the action runs from a temporary, so it fires once
    // even if it leads back into Write, and it may arm a new action. The line is already in the
    // journal, so whatever the action causes is logged after it.
    if (armed_ && armedHook_ == hook) std::exchange(armed_, nullptr)();
  }

 private:
  std::vector<std::string>* journal_;
  std::string label_;
  std::string armedHook_;
  std::function<void()> armed_;
};

// No per-frame hook at all, like a renderer or a data holder.
class StartOnly : public Journaling {
 public:
  using Journaling::Journaling;
};

class LateOnly : public Journaling {
 public:
  using Journaling::Journaling;

 protected:
  void LateUpdate() override { Write("LateUpdate"); }
};

class FixedOnly : public Journaling {
 public:
  using Journaling::Journaling;
  void FixedUpdate() override { Write("FixedUpdate"); }  // public on purpose
};

// Update comes from the intermediate base; the derived type declares nothing.
class Ticking : public Journaling {
 public:
  using Journaling::Journaling;

 protected:
  void Update() override { Write("Update"); }
};
class TickingLeaf final : public Ticking {
 public:
  using Ticking::Ticking;
};

class EveryHook : public Journaling {
 public:
  using Journaling::Journaling;

 protected:
  void FixedUpdate() override { Write("FixedUpdate"); }
  void Update() override { Write("Update"); }
  void LateUpdate() override { Write("LateUpdate"); }
};

// The override is private, and the assertion below still expects kUpdate, so detection must not
// depend on access to the hook.
class PrivateUpdate : public Component {
  void Update() override {}
};

class NoHooks : public Component {};

// The detection sees every way a type can take part in a phase.
static_assert(Component::PhasesOf<NoHooks>() == 0);
static_assert(Component::PhasesOf<StartOnly>() == 0);
static_assert(Component::PhasesOf<Transform>() == 0);
static_assert(Component::PhasesOf<LateOnly>() == kLate);
static_assert(Component::PhasesOf<FixedOnly>() == kFixed);
static_assert(Component::PhasesOf<Ticking>() == kUpdate);
static_assert(Component::PhasesOf<TickingLeaf>() == kUpdate);
static_assert(Component::PhasesOf<PrivateUpdate>() == kUpdate);
// The mask belongs to the type: a Recorder takes part in FixedUpdate whatever its recordFixed flag
// says.
static_assert(Component::PhasesOf<Recorder>() == kAllFramePhases);

// Shares one journal among all components of a test. The log is a member of this class and so is
// destroyed before the base fixture's members; components that write to it must be gone by then.
class FramePhaseTest : public EngineTest {
 protected:
  // Gives each component its own object named after its label, so the order of Add calls under one
  // parent is also the visiting order the tests expect.
  template <class T>
  T* Add(const std::string& label, Transform* parent = nullptr) {
    return GameObject::Create(label, parent)->AddComponent<T>(&log, label);
  }
  std::size_t Visited(FramePhase phase) { return engine->ComponentCount(phase); }

  std::vector<std::string> log;
};

TEST_F(FramePhaseTest, APhaseVisitsOnlyTheComponentsWhoseTypeTakesPartInIt) {
  Add<StartOnly>("S");
  Add<LateOnly>("L");
  Add<FixedOnly>("F");
  Add<TickingLeaf>("U");
  Add<Recorder>("R")->recordFixed = true;
  // Only the five added components are counted, not the Transforms of their objects. Each phase
  // count below is one specialised type plus the Recorder, for example F and R for FixedUpdate.
  EXPECT_EQ(engine->ComponentCount(), 5u);
  EXPECT_EQ(Visited(FramePhase::FixedUpdate), 2u);
  EXPECT_EQ(Visited(FramePhase::Update), 2u);
  EXPECT_EQ(Visited(FramePhase::LateUpdate), 2u);
  log.clear();

  // Start reaches every component (those without a per-frame hook too) before any update.
  Step(0.02f);
  // No FixedUpdate line appears in this first frame: fixed steps come ahead of the Start pass, and
  // a component that has not started gets no update.
  EXPECT_THAT(log, ElementsAre("S.Start", "L.Start", "F.Start", "U.Start", "R.Start", "U.Update", "R.Update",
                               "L.LateUpdate", "R.LateUpdate"));
  log.clear();
  Step(0.02f);
  EXPECT_THAT(log,
              ElementsAre("F.FixedUpdate", "R.FixedUpdate", "U.Update", "R.Update", "L.LateUpdate", "R.LateUpdate"));
}

TEST_F(FramePhaseTest, ComponentsMadeFromTheirTypeCarryItsPhasesAndOthersTakePartInAll) {
  GameObject* go = GameObject::Create("A");
  EXPECT_EQ(go->AddComponent<LateOnly>(&log, "L")->Phases(), kLate);
  EXPECT_EQ(go->AddComponent<NoHooks>()->Phases(), 0);
  EXPECT_EQ(MakeComponent<TickingLeaf>(&log, "U")->Phases(), kUpdate);
  // Made without its type known: nothing can be told about its hooks, so every phase visits it.
  std::unique_ptr<Component> opaque = std::make_unique<NoHooks>();
  EXPECT_EQ(go->AddComponent(std::move(opaque))->Phases(), kAllFramePhases);
  // Only the opaque component counts here: LateOnly and NoHooks lack the Update bit, and the
  // TickingLeaf was never attached to an object. LateUpdate counts LateOnly and the opaque one,
  // hence 2.
  EXPECT_EQ(Visited(FramePhase::Update), 1u);
  EXPECT_EQ(Visited(FramePhase::LateUpdate), 2u);
}

TEST_F(FramePhaseTest, StartRunsOnceWhenTheComponentFirstRunsEvenWithoutPerFrameHooks) {
  GameObject* go = nullptr;
  StartOnly* s = nullptr;
  {
    ConstructionBatch batch;
    go = GameObject::Create("S");
    // Deactivated before the batch closes, so the component begins its life on an inactive object.
    go->SetActive(false);
    s = go->AddComponent<StartOnly>(&log, "S");
  }
  Step(0.1f, 3);
  EXPECT_THAT(log, IsEmpty());
  go->SetActive(true);
  // The object is active now but the component is not enabled; Start needs both.
  s->SetEnabled(false);
  Step(0.1f);
  EXPECT_THAT(log, IsEmpty());
  s->SetEnabled(true);
  Step(0.1f, 3);
  // Switching the object off and on again must not bring a second Start.
  go->SetActive(false);
  go->SetActive(true);
  Step(0.1f);
  EXPECT_THAT(log, ElementsAre("S.Start"));
}

// What a Start does to the components still waiting takes effect as it would at any other point of
// the pass: one woken further on starts in the same pass, one woken behind waits for the next
// frame, and one destroyed while waiting never starts (nor is it reached again).
TEST_F(FramePhaseTest, StartWakesWaitingComponentsAheadInThePassAndBehindAtTheNextFrame) {
  StartOnly* behind = Add<StartOnly>("Behind");
  GameObject* gone = Add<StartOnly>("Gone")->gameObject();
  StartOnly* waker = Add<StartOnly>("Waker");
  StartOnly* ahead = Add<StartOnly>("Ahead");
  // Only Waker is left active. In pass order Behind and Gone lie before it and Ahead after it,
  // which is what separates the three outcomes.
  for (GameObject* go : {behind->gameObject(), gone, ahead->gameObject()}) go->SetActive(false);
  waker->RunOnceIn("Start", [&] {
    behind->gameObject()->SetActive(true);
    DestroyImmediate(gone);
    ahead->gameObject()->SetActive(true);
  });
  Step(0.1f);
  EXPECT_THAT(log, ElementsAre("Waker.Start", "Ahead.Start"));
  Step(0.1f, 2);
  EXPECT_THAT(log, ElementsAre("Waker.Start", "Ahead.Start", "Behind.Start"));
}

TEST_F(FramePhaseTest, ObjectsMadeDuringAPhaseJoinAtTheNextPhase) {
  struct Case {
    const char* hook;          // the hook of "P" that makes "N"
    bool spawnerStartedFirst;  // else "P" starts in the frame under test
    std::vector<std::string> frame, next;
  };
  // Shared by the cases where "N" appears too late for this frame's Start pass. "N" has no
  // FixedUpdate line because the fixed step precedes its Start.
  const std::vector<std::string> laterFrame = {"A.FixedUpdate", "P.FixedUpdate", "N.Start",
                                               "A.Update",      "P.Update",      "N.Update",
                                               "A.LateUpdate",  "P.LateUpdate",  "N.LateUpdate"};
  // A FixedUpdate spawn is the only one that starts and updates in the same frame, since the Start
  // pass is still ahead. One made during Start gets Awake and OnEnable at once but sits out the
  // rest of the frame.
  const std::vector<Case> cases = {
      {"FixedUpdate",
       true,
       {"A.FixedUpdate", "P.FixedUpdate", "N.Awake", "N.OnEnable", "N.Start", "A.Update", "P.Update", "N.Update",
        "A.LateUpdate", "P.LateUpdate", "N.LateUpdate"},
       {"A.FixedUpdate", "P.FixedUpdate", "N.FixedUpdate", "A.Update", "P.Update", "N.Update", "A.LateUpdate",
        "P.LateUpdate", "N.LateUpdate"}},
      {"Start",
       false,
       {"A.FixedUpdate", "P.Start", "N.Awake", "N.OnEnable", "A.Update", "P.Update", "A.LateUpdate", "P.LateUpdate"},
       laterFrame},
      {"Update",
       true,
       {"A.FixedUpdate", "P.FixedUpdate", "A.Update", "P.Update", "N.Awake", "N.OnEnable", "A.LateUpdate",
        "P.LateUpdate"},
       laterFrame},
      {"LateUpdate",
       true,
       {"A.FixedUpdate", "P.FixedUpdate", "A.Update", "P.Update", "A.LateUpdate", "P.LateUpdate", "N.Awake",
        "N.OnEnable"},
       laterFrame},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hook);
    // Restarts the fixture by hand so each case gets a fresh engine. The order keeps calls paired:
    // the framework has already run SetUp for the first case and runs TearDown after the last.
    TearDown();
    SetUp();
    Add<Recorder>("A")->recordFixed = true;
    EveryHook* spawner = c.spawnerStartedFirst ? Add<EveryHook>("P") : nullptr;
    // 0.025 s frames: one fixed step in each of the three frames (the third still leaves 0.015 s).
    Step(0.025f);
    // Added after the warm-up frame, so its Start falls in the frame under test. With a 0.02 s
    // fixed step the leftovers run 0.005, 0.010 and 0.015 s, giving one step per frame.
    if (spawner == nullptr) spawner = Add<EveryHook>("P");
    // Armed only after the warm-up frame; otherwise the hook would fire there and "N" would exist
    // too early.
    spawner->RunOnceIn(c.hook, [this] { Add<Recorder>("N")->recordFixed = true; });
    log.clear();
    Step(0.025f);
    EXPECT_EQ(log, c.frame);
    log.clear();
    Step(0.025f);
    EXPECT_EQ(log, c.next);
  }
}

// "V" sits on an object under "P", after "A" in the order; A's Update does something to it.
class MarkedInAPhaseTest : public FramePhaseTest {
 protected:
  // Creates the order A, P with V beneath it, then M. The step gets Awake, OnEnable and Start out
  // of the way, so later journals hold only what a test provokes.
  void Build() {
    a = Add<Recorder>("A");
    p = GameObject::Create("P");
    v = Add<Recorder>("V", p->transform());
    m = GameObject::Create("M");
    Step(0.01f);
    log.clear();
  }
  // Picks one component's lines in order. The search is pinned to position 0, and the dot is part
  // of the prefix, so "V" matches "V.Update" but not a longer label starting with V.
  std::vector<std::string> JournalOf(const std::string& label) const {
    std::vector<std::string> out;
    for (const auto& line : log)
      if (line.rfind(label + ".", 0) == 0) out.push_back(line);
    return out;
  }

 public:  // the cases' actions reach them
  // Plain pointers that own nothing and are reassigned by each Build. They dangle once their
  // target is deleted, so tests that look afterwards hold a Ref instead.
  Recorder* a = nullptr;
  Recorder* v = nullptr;
  GameObject* p = nullptr;
  GameObject* m = nullptr;
};

TEST_F(MarkedInAPhaseTest, AMarkedComponentGetsNoMoreUpdatesInThatFrameUnlessItLeavesTheMarkedSubtree) {
  struct Case {
    const char* name;
    std::function<void(MarkedInAPhaseTest&)> act;
    bool destroyed;
  };
  const std::vector<Case> cases = {
      {"the component", [](auto& t) { Destroy(t.v); }, true},
      {"its object", [](auto& t) { Destroy(t.v->gameObject()); }, true},
      {"its parent", [](auto& t) { Destroy(t.p); }, true},
      {"its parent, then moved out",
       [](auto& t) {
         // The mark on V comes only from its parent, so leaving the subtree lifts it and V gets
         // both updates as usual. Moving under M does the reverse.
         Destroy(t.p);
         t.v->transform()->SetParent(nullptr);
       },
       false},
      {"moved under a marked object",
       [](auto& t) {
         Destroy(t.m);
         t.v->transform()->SetParent(t.m->transform());
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    log.clear();
    Build();
    Ref<Recorder> victim(v);
    bool markedSeen = false;
    // The flag lives inside the lambda, which is why it is mutable: exchange returns false on the
    // first Update only, so the action happens once.
    a->onUpdate = [&, done = false]() mutable {
      if (std::exchange(done, true)) return;
      c.act(*this);
      // Read through the plain pointer, which works because Destroy only marks: V is still alive
      // here and is deleted before the Step returns.
      markedSeen = v->IsDestroying();
    };
    Step(0.01f);
    EXPECT_EQ(markedSeen, c.destroyed);
    if (c.destroyed) {
      EXPECT_THAT(JournalOf("V"), ElementsAre("V.OnDisable", "V.OnDestroy"));
      EXPECT_FALSE(victim);
    } else {
      EXPECT_THAT(JournalOf("V"), ElementsAre("V.Update", "V.LateUpdate"));
      ASSERT_TRUE(victim);
      EXPECT_FALSE(victim->IsDestroying());
    }
  }
}

TEST_F(MarkedInAPhaseTest, WhatIsMadeUnderAMarkedObjectGoesWithItWithoutRunning) {
  Build();
  Destroy(p);
  Ref<Recorder> onMarked(p->AddComponent<Recorder>(&log, "W"));
  Ref<Recorder> underMarked(Add<Recorder>("K", p->transform()));
  // The mark applies from the moment of creation, before any frame runs. The empty journals below
  // show that not even Awake is called.
  EXPECT_TRUE(onMarked->IsDestroying());
  EXPECT_TRUE(underMarked->IsDestroying());
  EXPECT_TRUE(underMarked->transform()->IsDestroying());
  Step(0.01f);
  EXPECT_THAT(JournalOf("W"), IsEmpty());
  EXPECT_THAT(JournalOf("K"), IsEmpty());
  EXPECT_FALSE(onMarked);
  EXPECT_FALSE(underMarked);
}

TEST_F(MarkedInAPhaseTest, EnablingAndDisablingDuringAPhaseTakesEffectForTheComponentsStillToCome) {
  struct Case {
    const char* name;
    bool disabledBefore;
    std::function<void(MarkedInAPhaseTest&)> act;
    std::vector<std::string> journal;
  };
  // V started in Build, so once enabled it can join the Update pass already under way, as its
  // place lies after A. A newly made component would have to wait.
  const std::vector<Case> cases = {
      {"disabled", false, [](auto& t) { t.v->SetEnabled(false); }, {"V.OnDisable"}},
      {"parent deactivated", false, [](auto& t) { t.p->SetActive(false); }, {"V.OnDisable"}},
      {"enabled again", true, [](auto& t) { t.v->SetEnabled(true); }, {"V.OnEnable", "V.Update", "V.LateUpdate"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    log.clear();
    Build();
    if (c.disabledBefore) v->SetEnabled(false);
    // Drops the OnDisable line written by the preparation, which is not part of the expected
    // journal.
    log.clear();
    a->onUpdate = [&, done = false]() mutable {
      if (std::exchange(done, true)) return;
      c.act(*this);
    };
    Step(0.01f);
    EXPECT_EQ(JournalOf("V"), c.journal);
  }
}

// An Object that is not a Component, used to have deletions that concern no phase list.
class Plain : public Object {};

TEST_F(MarkedInAPhaseTest, ObjectsDeletedDuringAPhaseAreSkippedEvenWhenTheirMemoryIsReused) {
  Build();
  Add<Recorder>("B");  // after V
  Step(0.01f);
  log.clear();
  auto other = std::make_unique<Plain>();
  // The pass is at A when V vanishes from between A and B. B must still be visited exactly once,
  // and none of the four new components may be visited in V's place.
  a->onUpdate = [&, done = false]() mutable {
    if (std::exchange(done, true)) return;
    other.reset();  // a deletion that is no component at all
    DestroyImmediate(v->gameObject());
    // New components may take the freed table slots and memory; they join at the next phase.
    for (int i = 0; i < 4; ++i) Add<Recorder>("N");
  };
  Step(0.01f);
  EXPECT_THAT(JournalOf("V"), ElementsAre("V.OnDisable", "V.OnDestroy"));
  EXPECT_THAT(JournalOf("B"), ElementsAre("B.Update", "B.LateUpdate"));
  EXPECT_THAT(JournalOf("N"), ElementsAre("N.Awake", "N.OnEnable", "N.Awake", "N.OnEnable", "N.Awake", "N.OnEnable",
                                          "N.Awake", "N.OnEnable"));
  log.clear();
  auto spare = std::make_unique<Plain>();
  spare.reset();  // between frames: the lists drop nothing alive
  Step(0.01f);
  EXPECT_EQ(JournalOf("B"), (std::vector<std::string>{"B.Update", "B.LateUpdate"}));
  // Four components times three lines makes 12.
  EXPECT_EQ(JournalOf("N").size(), 12u);  // Start, Update, LateUpdate each
}

TEST_F(FramePhaseTest, EachPhaseKeepsSceneThenDepthFirstThenAttachmentOrder) {
  GameObject* kept = GameObject::Create("K");
  kept->AddComponent<LateOnly>(&log, "K");
  DontDestroyOnLoad(kept);
  GameObject* r1 = GameObject::Create("R1");
  r1->AddComponent<TickingLeaf>(&log, "R1");
  Add<Recorder>("C", r1->transform());
  GameObject* r2 = GameObject::Create("R2");
  r2->AddComponent<LateOnly>(&log, "R2");
  r2->AddComponent<TickingLeaf>(&log, "R2b");
  Scene& first = engine->ActiveScene();
  // New objects go to the active scene, so "S" lands in "Second". Switching back afterwards does
  // not change the order: S still comes last.
  engine->SetActiveScene(engine->CreateScene("Second"));
  Add<Recorder>("S");
  engine->SetActiveScene(first);
  // Runs one frame and keeps the lines containing "Update", which takes in LateUpdate and leaves
  // out Start.
  auto updates = [&] {
    log.clear();
    Step(0.01f);
    std::vector<std::string> out;
    for (const auto& line : log)
      if (line.find("Update") != std::string::npos) out.push_back(line);
    return out;
  };
  updates();  // Start
  EXPECT_THAT(updates(), ElementsAre("R1.Update", "C.Update", "R2b.Update", "S.Update", "K.LateUpdate", "C.LateUpdate",
                                     "R2.LateUpdate", "S.LateUpdate"));
  // Reordering siblings and reparenting must both show in the next frame. R2 now precedes R1, and
  // C follows R2's own components as its child. K still leads LateUpdate, so it is not ordered
  // among R2's siblings.
  r2->transform()->SetAsFirstSibling();
  r1->transform()->Find("C")->SetParent(r2->transform());
  EXPECT_THAT(updates(), ElementsAre("R2b.Update", "C.Update", "R1.Update", "S.Update", "K.LateUpdate", "R2.LateUpdate",
                                     "C.LateUpdate", "S.LateUpdate"));
}

}  // namespace
}  // namespace dreeve::test
