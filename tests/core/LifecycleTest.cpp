/*
 * Checks which component hooks run, in what order and at what moment. Recorder components append
 * "label.Hook" lines to one shared journal; a test builds objects, usually clears the lines that
 * creation wrote, advances the engine with Step and compares the journal with the exact sequence.
 * Creation, activation and DestroyImmediate run their hooks inside the call, while Destroy waits
 * for the end of the frame, so the checks sit right after the call that should have written the
 * lines. Ref handles tell separately whether an object is still alive.
 */
#include <gmock/gmock.h>

#include "engine/core/GameObject.h"
#include "tests/core/Recorder.h"
#include "tests/support/EngineFixture.h"

namespace dreeve::test {
namespace {

using ::testing::ElementsAre;

class LifecycleTest : public EngineTest {
 protected:
  // The recorders hold a raw pointer to this vector, so tests empty it with clear() between phases
  // and the same recorders keep writing to it.
  std::vector<std::string> log;
};

TEST_F(LifecycleTest, HooksRunInTheFixedOrderOfAFrame) {
  // Setting recordFixed after AddComponent is early enough: only Awake and OnEnable have run by
  // then.
  GameObject::Create("A")->AddComponent<Recorder>(&log, "A")->recordFixed = true;
  EXPECT_THAT(log, ElementsAre("A.Awake", "A.OnEnable"));
  log.clear();

  // 0.02 s is exactly one fixed step; Start comes before the first FixedUpdate would.
  Step(0.02f);
  EXPECT_THAT(log, ElementsAre("A.Start", "A.Update", "A.LateUpdate"));
  log.clear();
  // Start runs once, so it is missing here; the same 0.02 s now gives one FixedUpdate, ahead of
  // Update.
  Step(0.02f);
  EXPECT_THAT(log, ElementsAre("A.FixedUpdate", "A.Update", "A.LateUpdate"));
}

TEST_F(LifecycleTest, ConstructionBatchDelaysAwakeUntilTheTreeExists) {
  GameObject* child = nullptr;
  {
    // Holds the hooks back until its destructor runs at the closing brace, so the log must be
    // empty inside the scope and filled after it.
    ConstructionBatch batch;
    GameObject* root = GameObject::Create("Root");
    root->AddComponent<Recorder>(&log, "Root");
    child = GameObject::Create("Child", root->transform());
    child->AddComponent<Recorder>(&log, "Child");
    EXPECT_TRUE(log.empty());
  }
  // Each object finishes Awake and OnEnable before the next begins; it is not all Awakes first.
  EXPECT_THAT(log, ElementsAre("Root.Awake", "Root.OnEnable", "Child.Awake", "Child.OnEnable"));
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnActivationInsideTheCall) {
  GameObject* go = nullptr;
  {
    ConstructionBatch batch;
    go = GameObject::Create("A");
    go->SetActive(false);
    go->AddComponent<Recorder>(&log, "A");
  }
  // The end of the batch does not wake an inactive object, and neither does a whole frame.
  EXPECT_TRUE(log.empty());
  Step(0.1f);
  EXPECT_TRUE(log.empty());
  go->SetActive(true);
  EXPECT_THAT(log, ElementsAre("A.Awake", "A.OnEnable"));
  log.clear();
  // Awake is not repeated by the second activation; only the OnDisable and OnEnable pair follows a
  // toggle.
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_THAT(log, ElementsAre("A.OnDisable", "A.OnEnable"));
}

TEST_F(LifecycleTest, DisabledComponentAwakesButDoesNotEnableOrUpdate) {
  GameObject* go = nullptr;
  Recorder* r = nullptr;
  {
    // Without the batch AddComponent would call OnEnable at once, before SetEnabled(false) could
    // prevent it.
    ConstructionBatch batch;
    go = GameObject::Create("A");
    r = go->AddComponent<Recorder>(&log, "A");
    r->SetEnabled(false);
  }
  EXPECT_THAT(log, ElementsAre("A.Awake"));
  Step(0.1f);
  EXPECT_THAT(log, ElementsAre("A.Awake"));
  r->SetEnabled(true);
  EXPECT_THAT(log, ElementsAre("A.Awake", "A.OnEnable"));
}

TEST_F(LifecycleTest, DestroyRunsAtTheEndOfTheFrameChildrenFirst) {
  GameObject* root = GameObject::Create("Root");
  root->AddComponent<Recorder>(&log, "Root");
  GameObject* child = GameObject::Create("Child", root->transform());
  child->AddComponent<Recorder>(&log, "Child");
  // Gets Start and the first updates out of the way, so that the journal below holds teardown
  // lines only.
  Step(0.01f);
  log.clear();

  Ref<GameObject> rootRef(root), childRef(child);
  Destroy(root);
  EXPECT_TRUE(rootRef);  // still there until the frame ends
  EXPECT_TRUE(root->IsDestroying());
  EXPECT_TRUE(child->IsDestroying());
  // Teardown makes two passes over the tree, child first in each: OnDisable for both objects, then
  // OnDestroy for both.
  Step(0.01f);
  // Destroyed objects no longer update in the frame they were marked.
  EXPECT_THAT(log, ElementsAre("Child.OnDisable", "Root.OnDisable", "Child.OnDestroy", "Root.OnDestroy"));
  EXPECT_FALSE(rootRef);
  EXPECT_FALSE(childRef);
}

TEST_F(LifecycleTest, DestroyingDuringIterationSkipsTheVictimAndKeepsTheOthers) {
  GameObject* a = GameObject::Create("A");
  auto* ra = a->AddComponent<Recorder>(&log, "A");
  GameObject* b = GameObject::Create("B");
  b->AddComponent<Recorder>(&log, "B");
  GameObject* c = GameObject::Create("C");
  c->AddComponent<Recorder>(&log, "C");
  Step(0.01f);
  log.clear();

  Ref<GameObject> bRef(b);
  // A was created first and updates first, so this callback hits B and C before their turn.
  ra->onUpdate = [&] {
    Destroy(b);
    DestroyImmediate(c);  // gone at once, while the update loop still holds its entry
  };
  Step(0.01f);
  // C's teardown lines fall between A's two hooks because DestroyImmediate works inside the call.
  // B is only marked: it loses Update and LateUpdate, and is torn down after A.LateUpdate.
  EXPECT_THAT(log, ElementsAre("A.Update", "C.OnDisable", "C.OnDestroy", "A.LateUpdate", "B.OnDisable", "B.OnDestroy"));
  EXPECT_FALSE(bRef);
}

TEST_F(LifecycleTest, HandlesReadEmptyAfterDestroyEvenWhenTheSlotIsReused) {
  GameObject* a = GameObject::Create("A");
  Ref<GameObject> ref(a);
  Ref<Transform> tRef(a->transform());
  DestroyImmediate(a);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(tRef);
  EXPECT_EQ(ref.Get(), nullptr);
  // A new object may take the same table slot; the old handle must stay empty.
  for (int i = 0; i < 8; ++i) GameObject::Create("B");
  EXPECT_FALSE(ref);
}

// Has no tie to the engine's types, so a handle to it can learn of a destruction only through the
// concrete object it was made from.
class Hittable {
 public:
  virtual ~Hittable() = default;
  virtual int Hits() const = 0;
};
class Target : public Component, public Hittable {
 public:
  int Hits() const override { return 3; }
};

TEST_F(LifecycleTest, InterfaceHandlesFollowTheObjectThatImplementsThem) {
  GameObject* go = GameObject::Create("T");
  Ref<Hittable> h(go->AddComponent<Target>());
  ASSERT_TRUE(h);
  EXPECT_EQ(h->Hits(), 3);
  // Destroys the component alone: its handle empties at the end of the frame while the object
  // lives on.
  Destroy(go->GetComponent<Target>());
  EXPECT_TRUE(h);
  Step(0.01f);
  EXPECT_FALSE(h);
  EXPECT_TRUE(Ref<GameObject>(go));
}

TEST_F(LifecycleTest, HookThatThrowsIsLoggedAndTheFrameGoesOn) {
  LogCapture capture;
  // A updates before B, so an escaping throw would cost B its Update in this frame.
  GameObject::Create("A")->AddComponent<Recorder>(&log, "A")->onUpdate = [] { throw std::runtime_error("boom"); };
  GameObject::Create("B")->AddComponent<Recorder>(&log, "B");
  Step(0.01f);
  EXPECT_EQ(capture.Count(LogLevel::Error, "boom"), 1);
  EXPECT_THAT(log, ::testing::Contains("B.Update"));
}

TEST_F(LifecycleTest, AwakeThatThrowsWhileABatchEndsIsLoggedAndTheOthersStillWake) {
  LogCapture capture;
  {
    ConstructionBatch batch;
    GameObject::Create("A")->AddComponent<Recorder>(&log, "A")->onAwake = [] { throw std::runtime_error("bad setup"); };
    GameObject::Create("B")->AddComponent<Recorder>(&log, "B");
  }  // the batch ends here, in a destructor: the throw must not escape it
  EXPECT_EQ(capture.Count(LogLevel::Error, "bad setup"), 1);
  EXPECT_THAT(log, ::testing::Contains("B.Awake"));
  // A failed Awake does not keep the same component from being enabled.
  EXPECT_THAT(log, ::testing::Contains("A.OnEnable"));
}

TEST_F(LifecycleTest, DestroyInsideOnDestroyIsProcessedTheSameFrame) {
  GameObject* a = GameObject::Create("A");
  auto* ra = a->AddComponent<Recorder>(&log, "A");
  GameObject* b = GameObject::Create("B");
  b->AddComponent<Recorder>(&log, "B");
  // B is marked while the teardown at the end of the frame is already running, and the single Step
  // below must still reach it.
  ra->onDestroy = [&] { Destroy(b); };
  Ref<GameObject> bRef(b);
  Destroy(a);
  Step(0.01f);
  EXPECT_FALSE(bRef);
}

}  // namespace
}  // namespace dreeve::test
