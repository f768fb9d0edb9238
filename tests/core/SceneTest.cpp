/*
 * Covers the object tree and what surrounds it: sibling order and path lookup, poses under a new
 * parent, component search, scene unloading, and events whose handlers change during a raise.
 * Objects created without a parent land in the active scene, so the unloading tests fill that
 * scene, make another one active and then unload the first. Recorder journals show the order of
 * teardown, and Ref handles show which objects outlived it.
 */
#include <gmock/gmock.h>

#include <map>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "tests/core/Recorder.h"
#include "tests/support/EngineFixture.h"

namespace dreeve::test {
namespace {

using ::testing::ElementsAre;

class SceneTest : public EngineTest {};

// Marker and Other are empty because the lookups tell components apart by type alone.
class Marker : public Component {};
class Other : public Component {};

TEST_F(SceneTest, ChildrenKeepSiblingOrderAndPathsFindThem) {
  GameObject* root = GameObject::Create("Root");
  GameObject* a = GameObject::Create("A", root->transform());
  GameObject* b = GameObject::Create("B", root->transform());
  GameObject::Create("Leaf", b->transform());
  EXPECT_EQ(root->transform()->GetChild(0)->gameObject(), a);
  EXPECT_EQ(root->transform()->GetChild(1)->gameObject(), b);
  b->transform()->SetSiblingIndex(0);
  EXPECT_EQ(root->transform()->GetChild(0)->gameObject(), b);
  // An index past the last child reads as null.
  EXPECT_EQ(root->transform()->GetChild(5), nullptr);

  EXPECT_EQ(GameObject::Find("Root/B/Leaf")->Name(), "Leaf");
  // A name without a slash finds a nested object too, not just a root.
  EXPECT_EQ(GameObject::Find("Leaf")->Name(), "Leaf");
  EXPECT_EQ(GameObject::Find("Root/Nope"), nullptr);
  // Leaf itself is not switched off; it drops out of GameObject::Find because its parent is
  // inactive. The scene's own Find does not filter by that state.
  b->SetActive(false);
  EXPECT_EQ(GameObject::Find("Root/B/Leaf"), nullptr);  // only active objects
  EXPECT_NE(engine->ActiveScene().Find("Root/B/Leaf"), nullptr);
}

TEST_F(SceneTest, SetParentKeepsTheWorldPoseOrTheLocalPose) {
  GameObject* parent = GameObject::Create("P");
  parent->transform()->SetPosition({10, 0, 0});
  parent->transform()->SetRotation(Math::Euler(0, 90, 0));
  parent->transform()->SetLocalScale({2, 2, 2});
  GameObject* child = GameObject::Create("C");
  child->transform()->SetPosition({10, 0, 4});

  // With true the world pose is held and the local one derived: the offset (0, 0, 4) turns back by
  // 90 degrees to (-4, 0, 0), and the parent's scale of 2 halves it.
  child->transform()->SetParent(parent->transform(), true);
  EXPECT_NEAR(child->transform()->Position().z, 4.f, 1e-5);
  EXPECT_NEAR(child->transform()->Position().x, 10.f, 1e-5);
  // (0, 0, 4) relative to a parent turned 90 degrees about Y with scale 2 is local (-2, 0, 0).
  EXPECT_NEAR(child->transform()->LocalPosition().x, -2.f, 1e-5);
  // The world scale stays 1, which under a parent scale of 2 takes a local scale of 0.5.
  EXPECT_NEAR(child->transform()->LossyScale().x, 1.f, 1e-5);

  GameObject* other = GameObject::Create("O");
  other->transform()->SetLocalPosition({1, 2, 3});
  // With false the local numbers carry over untouched, so the world pose changes instead.
  other->transform()->SetParent(parent->transform(), false);
  EXPECT_EQ(other->transform()->LocalPosition(), Vector3(1, 2, 3));
  // Parent yaw 90 turns local +Z to world +X.
  EXPECT_NEAR(parent->transform()->TransformDirection({0, 0, 1}).x, 1.f, 1e-5);
}

TEST_F(SceneTest, SetParentRefusesACycle) {
  LogCapture capture;
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B", a->transform());
  // A is already the parent of B, so this would close a loop; A stays a root and one error is
  // logged.
  a->transform()->SetParent(b->transform());
  EXPECT_EQ(a->transform()->parent(), nullptr);
  EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

TEST_F(SceneTest, ComponentLookupHonoursTheInactiveFlag) {
  GameObject* root = GameObject::Create("Root");
  GameObject* child = GameObject::Create("Child", root->transform());
  auto* m = child->AddComponent<Marker>();
  child->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Marker>(true), m);
  EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 1u);
  root->AddComponent<Other>();
  // With true the upward search passes through the inactive child and reaches the component on the
  // root.
  EXPECT_EQ(child->GetComponentInParent<Other>(true), root->GetComponent<Other>());
  EXPECT_EQ(child->GetComponentInParent<Marker>(), nullptr);  // the child itself is inactive
  // A component answers lookups for its own object, and Transform can be looked up like any other
  // component.
  EXPECT_EQ(m->GetComponent<Transform>(), child->transform());
}

TEST_F(SceneTest, KeptObjectsSurviveUnloadingTheirScene) {
  std::vector<std::string> log;
  GameObject* kept = GameObject::Create("Kept");
  DontDestroyOnLoad(kept);
  GameObject* gone = GameObject::Create("Gone");
  gone->AddComponent<Recorder>(&log, "Gone");
  Ref<GameObject> keptRef(kept), goneRef(gone);
  Scene& level = engine->CreateScene("Level");
  // Fetched before the switch, since ActiveScene() answers with Level afterwards.
  Scene& old = engine->ActiveScene();
  engine->SetActiveScene(level);
  engine->UnloadScene(old);
  EXPECT_TRUE(keptRef);
  EXPECT_FALSE(goneRef);
  EXPECT_THAT(log, ElementsAre("Gone.Awake", "Gone.OnEnable", "Gone.OnDisable", "Gone.OnDestroy"));
  EXPECT_EQ(engine->ActiveScene().Name(), "Level");
}

// Unloading goes root by root in scene order; each root's hooks see the roots still to go and
// may destroy one of them or keep it across loads.
TEST_F(SceneTest, UnloadingGoesRootByRootAndItsHooksMayDestroyOrKeepTheRootsToCome) {
  std::vector<std::string> log;
  Scene& old = engine->ActiveScene();
  // Handles, not raw pointers, because hooks destroy some of these roots and the checks afterwards
  // must read them as empty.
  std::map<std::string, Ref<GameObject>> roots;
  for (const char* name : {"A", "B", "C", "D", "E"}) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<Recorder>(&log, name);
    roots[name] = go;
  }
  // Joins the listed names and the count, as in "ABCDE 5", so a list and a count that disagree
  // would show.
  const auto names = [&] {
    std::string out;
    for (GameObject* r : old.RootObjects()) out += r->Name();
    return out + " " + std::to_string(old.RootCount());
  };
  // A is still listed while its own OnDestroy runs. C dies inside this hook, so its lines appear
  // here and the unload must not visit it again.
  roots["A"]->GetComponent<Recorder>()->onDestroy = [&] {
    log.push_back("during A: " + names());
    DestroyImmediate(roots["C"].Get());
  };
  // A and C are gone by now, which leaves "BDE 3". Moving D out of the scene spares it, so only E
  // is left to unload.
  roots["B"]->GetComponent<Recorder>()->onDestroy = [&] {
    log.push_back("during B: " + names());
    DontDestroyOnLoad(roots["D"].Get());
    EXPECT_EQ(old.Find("E"), roots["E"].Get());
    EXPECT_EQ(old.Find("A"), nullptr);
  };
  Scene& level = engine->CreateScene("Level");
  engine->SetActiveScene(level);
  // Drops the Awake and OnEnable lines of the setup.
  log.clear();
  engine->UnloadScene(old);

  EXPECT_THAT(log, ElementsAre("A.OnDisable", "A.OnDestroy", "during A: ABCDE 5", "C.OnDisable", "C.OnDestroy",
                               "B.OnDisable", "B.OnDestroy", "during B: BDE 3", "E.OnDisable", "E.OnDestroy"));
  EXPECT_TRUE(roots["D"]);
  EXPECT_EQ(roots["D"]->scene(), &engine->DontDestroyOnLoadScene());
  for (const char* gone : {"A", "B", "C", "E"}) EXPECT_FALSE(roots[gone]) << gone;
  EXPECT_EQ(engine->DontDestroyOnLoadScene().RootCount(), 1);
  // D survived the unload and its Recorder still points at the local journal, so its last hooks
  // have to run while that vector exists.
  DestroyImmediate(roots["D"].Get());  // before the journal goes
}

TEST_F(SceneTest, EventsTolerateChangesDuringARaise) {
  Event<int> ev;
  std::vector<std::string> calls;
  // Both are declared ahead of the first handler because its lambda resets one and assigns the
  // other by reference.
  Subscription second;
  Subscription late;
  Subscription first = ev.Subscribe([&](int v) {
    calls.push_back("first " + std::to_string(v));
    second.Reset();  // unsubscribe a handler that has not run yet
    late = ev.Subscribe([&](int w) { calls.push_back("late " + std::to_string(w)); });
  });
  second = ev.Subscribe([&](int) { calls.push_back("second"); });
  // Reaches the first handler only: the second is removed before its turn, and the late one joins
  // after this raise began. The next raise then finds the late one alone.
  ev.Raise(1);
  EXPECT_THAT(calls, ElementsAre("first 1"));
  first.Reset();
  ev.Raise(2);
  EXPECT_THAT(calls, ElementsAre("first 1", "late 2"));
  late.Reset();
  EXPECT_FALSE(ev.HasSubscribers());
}

TEST_F(SceneTest, SubscriptionOutlivingItsEventIsHarmless) {
  Subscription s;
  {
    Event<> ev;
    s = ev.Subscribe([] {});
    EXPECT_TRUE(s.Active());
  }
  // The event is gone, so the subscription reads as inactive and Reset has nothing left to undo.
  EXPECT_FALSE(s.Active());
  s.Reset();
}

}  // namespace
}  // namespace dreeve::test
