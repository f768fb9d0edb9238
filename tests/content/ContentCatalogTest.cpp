/*
 * Runs the content catalog against the fixture folder "basic" and checks loads, template
 * instances, scene loads, hold counts and failures. A test starts an operation, advances the
 * engine with Step and then looks at status, result and side effects; where timing matters, checks
 * stand on both sides of the Step, so they pin down the frame in which something happens. Blocking
 * calls need no Step. Components in the fixture content write to a shared journal, which SetUp
 * empties so that checks on call order see one test alone. Tests that need a catalog to disappear
 * build their own instead of using the engine's.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/content/ContentCatalog.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tasks/Task.h"
#include "tests/content/ContentTypes.h"
#include "tests/support/EngineFixture.h"

namespace dreeve::test {
namespace {

class ContentCatalogTest : public EngineTest {
 protected:
  // The base SetUp comes first because the engine used below belongs to the base fixture. The
  // journal is not a member of the fixture, so lines from an earlier test could still be in it
  // without the clear.
  void SetUp() override {
    EngineTest::SetUp();
    Journal().clear();
    catalog = &engine->System<ContentCatalog>();
    catalog->SetRegistry(TestRegistry());
    catalog->Open(FixtureFolder("basic"));
  }
  // Borrowed from the engine, which owns the system; tests must not delete it.
  ContentCatalog* catalog = nullptr;
};

// Keeps the order of its input, so comparing the result with a list checks order as well as
// membership. Null entries are not allowed.
std::vector<std::string> Ids(const std::vector<Record*>& records) {
  std::vector<std::string> ids;
  for (Record* r : records) ids.push_back(r->id);
  return ids;
}

TEST_F(ContentCatalogTest, LabelLoadsFollowCatalogOrderAndFilterByType) {
  // Both loads start before the single Step, so they fall due together and must not disturb each
  // other.
  auto records = catalog->LoadAssetsAsync<Record>("Balance");
  auto all = catalog->LoadAssetsAsync("Balance");
  Step(0.25f);
  ASSERT_EQ(records.Status(), AsyncOperationStatus::Succeeded);
  EXPECT_EQ(Ids(records.Result()), (std::vector<std::string>{"stone", "wood", "apple"}));
  // Untyped, the weapon under the same label is included at its place.
  std::vector<std::string> keys;
  for (Asset* a : all.Result()) keys.push_back(a->Key());
  EXPECT_EQ(keys, (std::vector<std::string>{"Balance_Stone", "Balance_Wood", "Pistol", "Balance_Apple"}));
  // Declared defaults stay when a field is omitted.
  EXPECT_EQ(records.Result()[1]->amount, 10);
  // The stone file sets its amount to 3, so the default of 10 seen on the wood record gives way to
  // an authored value.
  EXPECT_EQ(records.Result()[0]->amount, 3);
  // Two loads of the same label, typed and untyped, put two holds on one asset.
  EXPECT_EQ(catalog->HoldCount("Balance_Stone"), 2);
}

TEST_F(ContentCatalogTest, AsynchronousOperationsNeverCompleteInTheFrameThatStartedThem) {
  // With a latency of 1 the inner loop runs zero times and one Step completes the work. With 3 it
  // runs for frames 1 and 2, both still pending, and the third Step completes it.
  for (int latency : {1, 3}) {
    SCOPED_TRACE(latency);
    catalog->SetLatencyFrames(latency);
    auto load = catalog->LoadAssetAsync<Record>("Balance_Wood");
    auto instance = catalog->InstantiateAsync("Door", Vector3(0), Math::Identity());
    auto labelled = catalog->LoadAssetsAsync<Record>("Balance");
    EXPECT_FALSE(load.IsDone());
    EXPECT_FALSE(instance.IsDone());
    EXPECT_FALSE(labelled.IsDone());
    // Starting an instantiation makes no object yet; the count may rise only once the operation
    // completes.
    EXPECT_EQ(catalog->InstanceCount(), 0u);
    for (int frame = 1; frame < latency; ++frame) {
      Step(0.25f);
      EXPECT_FALSE(load.IsDone());
      EXPECT_FALSE(labelled.IsDone());
    }
    Step(0.25f);
    EXPECT_TRUE(load.IsDone());
    EXPECT_TRUE(labelled.IsDone());
    EXPECT_EQ(labelled.Result().size(), 3u);
    ASSERT_TRUE(instance.IsDone());
    EXPECT_EQ(load.Result()->id, "wood");
    ASSERT_NE(instance.Result(), nullptr);
    // Without this release the next pass would start with one instance and fail its check for a
    // count of 0.
    catalog->ReleaseInstance(instance.Result());
  }
}

TEST_F(ContentCatalogTest, AnOperationStartedDuringAFrameCompletesInALaterOne) {
  // Starts a load from inside a frame and notes the frame in which a coroutine waiting on it
  // resumes. The -1 values mean that the moment has not come yet.
  struct Starter : Component {
    ContentCatalog* catalog = nullptr;
    AsyncOperation<Asset*> op;
    std::int64_t startedAt = -1, doneAt = -1;
    Task<> routine;
    void Update() override {
      // A default-constructed operation is not valid, so the first Update gets past this line and
      // later ones return. Without it the load would start again on each frame and startedAt would
      // move along.
      if (op.IsValid()) return;
      op = catalog->LoadAssetAsync("Balance_Apple");
      startedAt = Time::frameCount();
      routine = Run();
    }
    Task<> Run() {
      co_await op;
      doneAt = Time::frameCount();
    }
  };
  auto* starter = GameObject::Create("starter")->AddComponent<Starter>();
  // Set after AddComponent but before the first Step, which is soon enough because the field is
  // first used in Update.
  starter->catalog = catalog;
  Step(0.25f);
  EXPECT_FALSE(starter->op.IsDone());
  Step(0.25f);
  EXPECT_TRUE(starter->op.IsDone());
  // Started in frame N, the routine must resume in N + 1: neither in the same frame nor a frame
  // late.
  EXPECT_EQ(starter->doneAt, starter->startedAt + 1);
}

TEST_F(ContentCatalogTest, BlockingVariantsCompleteAtOnce) {
  auto op = catalog->LoadAssetAsync<Weapon>("Pistol");
  // Finishes the pending load on the spot, with no Step in this test.
  Weapon* w = op.WaitForCompletion();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(op.IsDone());
  EXPECT_EQ(catalog->LoadAsset<Weapon>("Pistol"), w);
  // The key exists but holds a Weapon, so asking for a Record is an error and not a null result.
  EXPECT_THROW(catalog->LoadAsset<Record>("Pistol"), ContentError);
}

TEST_F(ContentCatalogTest, DataAssetsReadEveryFieldKindAndReferences) {
  auto* w = catalog->LoadAsset<Weapon>("Pistol");  // its file starts with a byte-order mark
  EXPECT_EQ(w->damage, 7);
  EXPECT_EQ(w->shape, DoorMode::Sliding);
  EXPECT_FLOAT_EQ(w->limits.low, 0.5f);
  EXPECT_EQ(w->limits.count, 3);
  EXPECT_EQ(w->tags, (std::vector<std::string>{"ranged", "light"}));
  // This field carries the catalog key of its target, so the check compares text and needs no
  // loaded template.
  EXPECT_EQ(w->projectile.key, "Door");
  ASSERT_EQ(w->ammo.size(), 2u);
  EXPECT_EQ(w->ammo[0].count, 2);
  EXPECT_FLOAT_EQ(w->ammo[1].low, 4);
  EXPECT_EQ(w->tint, (Color{1, 0, 0, 1}));
  EXPECT_EQ(w->TypeName(), "Weapon");

  // Assets may refer to each other in a cycle.
  auto* a = catalog->LoadAsset<State>("StateA");
  ASSERT_TRUE(a->next);
  EXPECT_EQ(a->next->stateName, "B");
  // Comparing pointers shows that B leads back to the very object A, and not to a second copy made
  // while following the cycle.
  EXPECT_EQ(a->next->next.Get(), a);

  // A type with its own parser, and the raw document for tools.
  auto* c = catalog->LoadAsset<Controller>("Controller");
  EXPECT_EQ(c->layerNames, (std::vector<std::string>{"Base"}));
  EXPECT_EQ(c->states, (std::vector<std::string>{"Idle", "Run"}));
  EXPECT_EQ(catalog->LoadJson("Controller")["layers"][0]["name"], "Base");
}

TEST_F(ContentCatalogTest, ReleasingTheLastHoldUnloadsAnAsset) {
  // The Ref watches the asset without holding it: the loads make the count 2, the releases take it
  // to 1 and then 0, and at 0 the Ref turns empty although it still exists.
  Ref<Record> r = catalog->LoadAsset<Record>("Balance_Stone");
  catalog->LoadAsset("Balance_Stone");
  catalog->Release(r.Get());
  EXPECT_TRUE(r);
  catalog->Release(r.Get());
  EXPECT_FALSE(r);
  EXPECT_EQ(catalog->HoldCount("Balance_Stone"), 0);
  // Loaded again, it is a new object.
  EXPECT_NE(catalog->LoadAsset<Record>("Balance_Stone"), nullptr);
}

TEST_F(ContentCatalogTest, InstancesHaveTheirOwnReferencesSetBeforeAwake) {
  GameObject* first = catalog->Instantiate("Door", Vector3(1, 0, 0), Math::Euler(0, 90, 0));
  GameObject* second = catalog->Instantiate("Door", Vector3(-1, 0, 0), Math::Identity());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // The lookups start from each instance's own root, so a reference left pointing into the other
  // instance fails here.
  for (GameObject* go : {first, second}) {
    auto* door = go->GetComponent<Door>();
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->handle.Get(), go->transform()->Find("Frame/Handle")->gameObject());
    EXPECT_EQ(door->hinge.Get(), go->transform()->Find("Frame"));
    EXPECT_TRUE(door->handleSetInAwake);
    EXPECT_EQ(door->mode, DoorMode::Sliding);
    EXPECT_FLOAT_EQ(door->speed, 2.5f);
    EXPECT_EQ(go->Layer(), 3);
  }
  EXPECT_NEAR(first->transform()->Position().x, 1, 1e-5);
  EXPECT_NEAR(first->transform()->Find("Frame")->Position().y, 1, 1e-5);
  EXPECT_NEAR(first->transform()->EulerAngles().y, 90, 1e-3);

  // The authored event of one instance acts on that instance only.
  first->GetComponent<Door>()->onOpened.Invoke();
  // The authored event raises the handle's counter to 2 and switches the light off. The second
  // instance, checked next, must still have a count of 0 and its light on.
  EXPECT_EQ(first->transform()->Find("Frame/Handle")->gameObject()->GetComponent<Counter>()->count, 2);
  EXPECT_FALSE(first->transform()->Find("Light")->gameObject()->activeSelf());
  EXPECT_EQ(second->transform()->Find("Frame/Handle")->gameObject()->GetComponent<Counter>()->count, 0);
  EXPECT_TRUE(second->transform()->Find("Light")->gameObject()->activeSelf());
}

TEST_F(ContentCatalogTest, TheWholeTreeExistsBeforeAwakeAndStartFollowsAtTheNextUpdate) {
  GameObject* go = catalog->Instantiate("Door");
  // An entry reads as call, component type and object name. The root wakes before its child.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Awake Door Door", "Awake Counter Handle"}));
  Journal().clear();
  Step(0.25f);
  // Door writes no Start entry, so the counter's is the whole list.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Start Counter Handle"}));
  EXPECT_TRUE(catalog->IsInstance(go));
}

TEST_F(ContentCatalogTest, ReleasesOnlyInstancesItMade) {
  GameObject* made = catalog->Instantiate("Door");
  GameObject* other = GameObject::Create("other");
  EXPECT_EQ(catalog->HoldCount("Door"), 1);
  EXPECT_FALSE(catalog->ReleaseInstance(other));
  EXPECT_TRUE(catalog->ReleaseInstance(made));
  EXPECT_FALSE(catalog->IsInstance(made));
  // Taken after the release but before the Step: the object must still exist here and be gone once
  // the frame has run, while IsInstance already says no.
  Ref<GameObject> ref(made);
  Step(0.25f);
  EXPECT_FALSE(ref);
  EXPECT_EQ(catalog->HoldCount("Door"), 0);
  EXPECT_NE(GameObject::Find("other"), nullptr);
}

// Reopening the catalog replaces its entries while loaded assets stay; a later failure about a
// loaded asset must name the file from the current entries.
TEST_F(ContentCatalogTest, InstantiatingADataAssetAfterTheCatalogWasReopenedFailsWithANamedError) {
  Asset* stone = catalog->LoadAsset("Balance_Stone");
  ASSERT_NE(stone, nullptr);
  catalog->Open(FixtureFolder("basic"));
  try {
    catalog->Instantiate("Balance_Stone");
    FAIL() << "expected a ContentError";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.File(), "assets/Stone.json") << e.what();
    EXPECT_NE(e.Message().find("not a template"), std::string::npos) << e.what();
  }
  // The hold from the first load is the one that remains, so the failed instantiation must not
  // keep one of its own.
  EXPECT_EQ(catalog->HoldCount("Balance_Stone"), 1);
  EXPECT_EQ(catalog->InstanceCount(), 0u);
}

TEST_F(ContentCatalogTest, LoadsASceneInSingleModeWithProgress) {
  GameObject* kept = GameObject::Create("Kept");
  DontDestroyOnLoad(kept);
  GameObject::Create("Doomed");
  auto op = catalog->LoadSceneAsync("Level");
  EXPECT_FLOAT_EQ(op.PercentComplete(), 0);
  bool called = false;
  auto token = op.OnCompleted([&](const AsyncOperation<Scene*>& done) {
    called = true;
    EXPECT_EQ(done.Status(), AsyncOperationStatus::Succeeded);
    // When the callback runs, the whole scene is already awake, in the order of its objects, with
    // the template's Handle right after the FrontDoor it belongs to.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Awake Counter Ground", "Awake Door FrontDoor",
                                                   "Awake Counter Handle", "Awake Door Switch"}));
  });
  EXPECT_FALSE(op.IsDone());
  Step(0.25f);
  ASSERT_TRUE(op.IsDone());
  EXPECT_TRUE(called);
  EXPECT_FLOAT_EQ(op.PercentComplete(), 1);
  EXPECT_EQ(engine->ActiveScene().Name(), "Level");
  EXPECT_EQ(GameObject::Find("Doomed"), nullptr);
  EXPECT_NE(GameObject::Find("Kept"), nullptr);
  // A scene object can refer into a template instance placed in the same scene, and to assets.
  GameObject* front = engine->ActiveScene().Find("FrontDoor");
  ASSERT_NE(front, nullptr);
  EXPECT_NEAR(front->transform()->Position().x, 5, 1e-5);
  auto* sw = engine->ActiveScene().Find("Switch")->GetComponent<Door>();
  EXPECT_EQ(sw->handle.Get(), front->transform()->Find("Frame/Handle")->gameObject());
  ASSERT_TRUE(sw->weapon);
  EXPECT_EQ(sw->weapon->damage, 7);
  // This counter is disabled, yet its Awake stands in the journal above: being disabled does not
  // hold back Awake.
  EXPECT_FALSE(engine->ActiveScene().Find("Ground")->GetComponent<Counter>()->enabled());

  // Loading another scene releases what the first one held.
  auto next = catalog->LoadSceneAsync("Other");
  Step(0.25f);
  ASSERT_EQ(next.Status(), AsyncOperationStatus::Succeeded);
  // The Switch in the first scene referred to this weapon, and that hold must go with the scene.
  EXPECT_EQ(catalog->HoldCount("Pistol"), 0);
  EXPECT_EQ(engine->ActiveScene().Find("FrontDoor"), nullptr);
}

TEST_F(ContentCatalogTest, AFailedSceneLoadIsReportedAsFailedAndKeepsTheLoadedScene) {
  auto good = catalog->LoadSceneAsync("Other");
  Step(0.25f);
  ASSERT_EQ(good.Status(), AsyncOperationStatus::Succeeded);
  LogCapture log;
  // Two different failures: "Door" exists but is a template and not a scene, while "Missing" has
  // no entry at all.
  for (const char* key : {"Door", "Missing"}) {
    auto bad = catalog->LoadSceneAsync(key);
    bool threw = false;
    auto routine = [&]() -> Task<> {
      try {
        co_await bad;
      } catch (const ContentError&) {
        threw = true;
      }
    }();
    Step(0.25f);
    EXPECT_TRUE(bad.IsDone());
    EXPECT_EQ(bad.Status(), AsyncOperationStatus::Failed);
    EXPECT_TRUE(threw);
    EXPECT_FALSE(bad.ErrorMessage().empty());
    EXPECT_EQ(engine->ActiveScene().Name(), "Other");
    EXPECT_NE(GameObject::Find("OtherRoot"), nullptr);
  }
  // One error line for each of the two failed loads, so a failure is neither silent nor reported
  // twice.
  EXPECT_EQ(log.Count(LogLevel::Error, "[Content]"), 2);
}

TEST_F(ContentCatalogTest, AThrowingCallbackIsLoggedAndPendingOperationsEndWithTheirCatalog) {
  LogCapture log;
  auto op = catalog->LoadAssetAsync("Balance_Stone");
  auto token = op.OnCompleted([](const AsyncOperation<Asset*>&) { throw std::runtime_error("callback broke"); });
  Step(0.25f);
  EXPECT_EQ(op.Status(), AsyncOperationStatus::Succeeded);
  // The exception is logged once and leaves the operation as Succeeded, since the load itself went
  // well.
  EXPECT_EQ(log.Count(LogLevel::Error, "callback broke"), 1);

  // A routine waiting on an operation of a catalog that goes away ends as cancelled.
  auto local = std::make_unique<ContentCatalog>();
  local->SetRegistry(TestRegistry());
  local->Open(FixtureFolder("basic"));
  auto pending = local->LoadAssetAsync("Balance_Wood");
  // The operation is passed as a parameter because parameters are copied into the coroutine frame,
  // which outlives this temporary lambda.
  auto routine = [](AsyncOperation<Asset*> wait) -> Task<> { co_await wait; }(pending);
  local.reset();
  EXPECT_TRUE(routine.IsCanceled());
  // The handle is read after its catalog is gone, so its state must not live inside the catalog.
  EXPECT_TRUE(pending.IsDone());
  EXPECT_EQ(pending.Status(), AsyncOperationStatus::Failed);
}

// A callback may throw something that is not a std::exception: another type, which is logged, or
// a cancellation, which is no failure and is not. Either way the other operations due in that
// frame must still complete.
TEST_F(ContentCatalogTest, ACallbackThrowingANonStandardExceptionDoesNotStopTheOtherOperations) {
  struct NotAStandardException {};
  struct Case {
    const char* what;
    std::function<void()> fail;
    int errors;
  };
  const Case cases[] = {{"another type", [] { throw NotAStandardException{}; }, 1},
                        {"a cancellation", [] { throw OperationCanceledException{}; }, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    // Started first, so its throwing callback could cut off the second operation if the exception
    // escaped.
    auto first = catalog->LoadAssetAsync("Balance_Stone");
    auto second = catalog->LoadAssetAsync("Balance_Wood");
    auto token = first.OnCompleted([&c](const AsyncOperation<Asset*>&) { c.fail(); });
    Step(0.25f);
    EXPECT_EQ(first.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(second.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_NE(second.Result(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "[Content] A completion callback failed"), c.errors);
    // Counts errors of whatever source, so a cancellation must leave the log without a single one.
    EXPECT_EQ(log.Count(LogLevel::Error), c.errors);
  }
}

// A tool may load a scene through a catalog of its own and drop the catalog before the frame
// ends: the pending activation must then do nothing.
TEST_F(ContentCatalogTest, ASceneLoadWhoseCatalogGoesAwayBeforeActivationEndsCancelled) {
  const std::string before = engine->ActiveScene().Name();
  auto local = std::make_unique<ContentCatalog>();
  local->SetRegistry(TestRegistry());
  local->Open(FixtureFolder("basic"));
  auto op = local->LoadSceneAsync("Other");
  // For a scene this finishes the reading but not the activation, unlike an asset load, which it
  // completes.
  op.WaitForCompletion();
  EXPECT_FALSE(op.IsDone());  // loaded, waiting for the end of the frame to activate
  local.reset();
  EXPECT_TRUE(op.IsDone());
  EXPECT_EQ(op.Status(), AsyncOperationStatus::Failed);
  // Runs the frame end at which the scene would have become active; the old scene must still be
  // there.
  Step(0.25f);
  EXPECT_EQ(engine->ActiveScene().Name(), before);
  EXPECT_EQ(GameObject::Find("OtherRoot"), nullptr);
}

}  // namespace
}  // namespace dreeve::test
