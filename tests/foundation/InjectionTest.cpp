/*
 * Tests how objects and assets are created, injected and released through the factory, the asset
 * provider and the lifetime controller. The fixture builds a container around a journal it owns,
 * so injected components write where the test can read. Asynchronous requests finish when the
 * engine is stepped, so tests look at the state before and after `Step`. The catalog's instance
 * and hold counts serve as the ledger: once all has been given back they must be 0.
 */
#include <gmock/gmock.h>

#include <memory>

#include "engine/content/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/di/ContainerBuilder.h"
#include "game/foundation/injection/AssetProviderService.h"
#include "game/foundation/injection/AssetReferenceLifetimeController.h"
#include "tests/foundation/FoundationTestTypes.h"

namespace Foundation::test {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

class InjectionTest : public FoundationTest {
 protected:
  void SetUp() override {
    FoundationTest::SetUp();
    dreeve::ContainerBuilder builder;
    // Registers the fixture's own journal rather than a new one, so components and test share the
    // same list.
    builder.RegisterInstance(journal);
    builder.Register<TestFactory, dreeve::IObjectResolver&>();
    // Registered under its interface, which is how it is resolved below and how tests use it.
    builder.Register<AssetProviderService, dreeve::IObjectResolver&>().As<IAssetProvider>();
    container = builder.Build();
    // The container owns both services; these pointers are good until `TearDown` resets it.
    factory = &container->Resolve<TestFactory>();
    provider = &container->Resolve<IAssetProvider>();
  }
  void TearDown() override {
    // Undoes `SetUp` in reverse: the container and its services go while the engine fixture is
    // still up.
    container.reset();
    FoundationTest::TearDown();
  }

  Journal journal;
  std::unique_ptr<dreeve::Container> container;
  TestFactory* factory = nullptr;
  IAssetProvider* provider = nullptr;
};

TEST_F(InjectionTest, InjectingPathsReachOnlyInjectablesOnActiveObjects) {
  auto task = provider->InstantiateAsyncObjectInjectable("Injected", dreeve::Vector3(1, 2, 3));
  EXPECT_FALSE(task.IsCompleted());  // never within the calling frame
  Step(0.25f);
  dreeve::GameObject* instance = task.GetResult();
  ASSERT_NE(instance, nullptr);
  EXPECT_THAT(journal.lines, ElementsAre("Root.Construct", "ActiveChild.Construct"));
  EXPECT_EQ(instance->transform()->Position(), dreeve::Vector3(1, 2, 3));

  journal.lines.clear();
  factory->Instantiate("Injected", dreeve::Vector3(0.f), dreeve::Math::Identity(), true);
  // The last argument turns injection on or off. Both calls make an instance, but the two expected
  // lines come from the first call alone.
  factory->Instantiate("Injected", dreeve::Vector3(0.f), dreeve::Math::Identity(), false);
  EXPECT_THAT(journal.lines, ElementsAre("Root.Construct", "ActiveChild.Construct"));
  // The provider's earlier instance is not counted here: the factory lists just those it made
  // itself.
  EXPECT_EQ(factory->Instances().size(), 2u);

  journal.lines.clear();
  auto plain = provider->InstantiateAsync<TestInjectable>("Injected", dreeve::Vector3(0.f));
  Step(0.25f);
  ASSERT_NE(plain.GetResult(), nullptr);
  EXPECT_EQ(plain.GetResult()->label, "Root");
  // The typed form fills in the authored label, "Root", but injects nothing.
  EXPECT_TRUE(journal.lines.empty());
}

TEST_F(InjectionTest, InjectionMethodMayInstantiateThroughTheSameFactory) {
  factory->Instantiate("Nesting", dreeve::Vector3(0.f), dreeve::Math::Identity(), true);
  // The nested instance has two injectables: a refilled shared list would inject its second one
  // again in place of the outer instance's "Second".
  EXPECT_THAT(journal.lines,
              UnorderedElementsAre("Nesting.Construct", "Twig.Construct", "TwigChild.Construct", "Second.Construct"));
  // The outer instance and the nested "Twig". "TwigChild" belongs to the latter and is not counted
  // separately.
  EXPECT_EQ(factory->Instances().size(), 2u);

  // And the shared list still serves the next injection whole.
  journal.lines.clear();
  auto task = factory->InstantiateAsync("Injected", dreeve::Vector3(0.f), dreeve::Math::Identity());
  Step(0.25f);
  EXPECT_THAT(journal.lines, ElementsAre("Root.Construct", "ActiveChild.Construct"));
}

TEST_F(InjectionTest, DisposeCancelsTheWaitAndReleasesEverything) {
  factory->Instantiate("Leaf", dreeve::Vector3(0.f), dreeve::Math::Identity(), false);
  auto waiting = factory->InstantiateAsync("Leaf", dreeve::Vector3(0.f), dreeve::Math::Identity());
  auto typed = factory->InstantiateAsync<TestInjectable>("Injected");
  // One, not three: the two asynchronous requests have produced nothing yet.
  EXPECT_EQ(catalog->InstanceCount(), 1u);
  // The tasks are canceled at once, before a step, although the catalog is still working on their
  // instances.
  factory->Dispose();
  EXPECT_TRUE(waiting.IsCanceled());
  EXPECT_TRUE(typed.IsCanceled());
  Step(0.25f);  // the instances still arrive, and are released at once
  Step(0.25f);
  EXPECT_EQ(catalog->InstanceCount(), 0u);
  EXPECT_TRUE(factory->Instances().empty());

  // A disposed factory answers with a task that is already canceled instead of throwing or
  // starting a load.
  auto late = factory->InstantiateAsync("Leaf", dreeve::Vector3(0.f), dreeve::Math::Identity());
  EXPECT_TRUE(late.IsCanceled());
}

TEST_F(InjectionTest, MissingTemplatesFailAsynchronouslyAndGiveNullSynchronously) {
  dreeve::LogCapture log;
  EXPECT_EQ(factory->Instantiate("Nope", dreeve::Vector3(0.f), dreeve::Math::Identity()), nullptr);
  EXPECT_EQ(provider->Instantiate<TestInjectable>("Nope"), nullptr);
  // One error for each of the two synchronous calls, which otherwise report failure by returning
  // null.
  EXPECT_EQ(log.Count(dreeve::LogLevel::Error, "Nope"), 2);
  EXPECT_TRUE(factory->Instances().empty());

  // The asynchronous forms do not throw when called. The error is kept in the task and thrown by
  // `GetResult`, after the step.
  auto fromFactory = factory->InstantiateAsync("Nope", dreeve::Vector3(0.f), dreeve::Math::Identity());
  auto fromProvider = provider->InstantiateAsyncObjectInjectable("Nope", dreeve::Vector3(0.f));
  Step(0.25f);
  EXPECT_THROW(fromFactory.GetResult(), dreeve::ContentError);
  EXPECT_THROW(fromProvider.GetResult(), dreeve::ContentError);
  EXPECT_TRUE(factory->Instances().empty());
}

TEST_F(InjectionTest, ProviderReleasesInstancesAndDestroysForeignObjects) {
  dreeve::GameObject* made = provider->Instantiate<dreeve::Transform>("Leaf")->gameObject();
  // A `Ref` turns false once its object is destroyed, so it can be tested afterwards, when the raw
  // pointer would dangle.
  dreeve::Ref<dreeve::GameObject> madeRef(made);
  dreeve::Ref<dreeve::GameObject> foreign(dreeve::GameObject::Create("Foreign"));
  provider->ReleaseInstance(made);
  // Not made by the catalog, so there is no instance to give back; the provider destroys the
  // object instead.
  provider->ReleaseInstance(foreign.Get());
  // Null is accepted and changes nothing.
  provider->ReleaseInstance(nullptr);
  Step(0.25f);
  EXPECT_FALSE(madeRef);
  EXPECT_FALSE(foreign);
  EXPECT_EQ(catalog->InstanceCount(), 0u);
}

// Follows the hold count of one asset: 1 after the first load, still 1 after a load as the wrong
// type, 2 after the asynchronous load, then down to 0 through two delayed releases.
TEST_F(InjectionTest, AssetsLoadAndReleaseLater) {
  auto* record = provider->LoadAsset<TestRecord>("Record");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->value, 3);
  EXPECT_EQ(catalog->HoldCount("Record"), 1);

  dreeve::LogCapture log;
  EXPECT_EQ(provider->LoadAsset<TestSpawnCommand>("Record"), nullptr);  // wrong type: hold given back
  EXPECT_EQ(log.Count(dreeve::LogLevel::Error, "Record"), 1);
  EXPECT_EQ(catalog->HoldCount("Record"), 1);

  auto async = provider->LoadAssetAsync<TestRecord>("Record");
  Step(0.25f);
  // The same object as before: a second load adds a hold, not a copy.
  EXPECT_EQ(async.GetResult(), record);
  EXPECT_EQ(catalog->HoldCount("Record"), 2);

  provider->ReleaseAssetAfterDelay(record, 0);
  EXPECT_EQ(catalog->HoldCount("Record"), 2);  // not at once, even for 0 s
  Step(0.25f);
  EXPECT_EQ(catalog->HoldCount("Record"), 1);
  provider->ReleaseAssetAfterDelay(record, 1.f);
  // Half speed shows which clock the delay uses. Three steps of 0.5 s are 1.5 s unscaled but 0.75
  // s of game time, so the 1 s delay is still running; the fourth step brings it to 1.0 and the
  // hold is released.
  dreeve::Time::SetTimeScale(0.5f);
  Step(0.5f, 3);  // 0.75 s of game time
  EXPECT_EQ(catalog->HoldCount("Record"), 1);
  Step(0.5f);
  EXPECT_EQ(catalog->HoldCount("Record"), 0);
}

TEST_F(InjectionTest, DelayedReleaseOfAnAssetUnloadedMeanwhileIsSkipped) {
  auto* record = provider->LoadAsset<TestRecord>("Record");
  // The pending release takes no hold of its own, so it does not keep the asset loaded. When the
  // 0.1 s are over the pointer is stale, and the release must notice that and not use it.
  provider->ReleaseAssetAfterDelay(record, 0.1f);
  provider->ReleaseAsset(record);  // the last hold: the asset is unloaded now
  EXPECT_EQ(catalog->HoldCount("Record"), 0);
  Step(0.25f);
  EXPECT_EQ(catalog->HoldCount("Record"), 0);
}

TEST_F(InjectionTest, LifetimeControllerOwnsAtMostOneInstance) {
  AssetReferenceLifetimeController controller(dreeve::AssetReference("Leaf"));
  auto first = controller.Create(dreeve::Vector3(0.f), dreeve::Math::Identity(), nullptr);
  // Made while the first request is still out: it starts no second load and comes back already
  // completed.
  auto second = controller.Create(dreeve::Vector3(0.f), dreeve::Math::Identity(), nullptr);
  EXPECT_TRUE(second.IsCompleted());
  Step(0.25f);
  EXPECT_TRUE(first.IsCompleted());
  EXPECT_NE(controller.Instance(), nullptr);
  EXPECT_EQ(catalog->InstanceCount(), 1u);
  controller.Destroy();
  // A second `Destroy` has nothing left to release and must do no harm.
  controller.Destroy();
  Step(0.25f);
  EXPECT_EQ(controller.Instance(), nullptr);
  EXPECT_EQ(catalog->InstanceCount(), 0u);

  // Destroyed before the instance arrives: it is released on arrival.
  auto pending = controller.Create(dreeve::Vector3(0.f), dreeve::Math::Identity(), nullptr);
  controller.Destroy();
  Step(0.25f);
  EXPECT_EQ(controller.Instance(), nullptr);
  // One more step after the arrival, so that the release has taken effect before the count is
  // read.
  Step(0.25f);
  EXPECT_EQ(catalog->InstanceCount(), 0u);
}

TEST_F(InjectionTest, LifetimeControllerReleasesAnInstanceOvertakenByDestroyAndCreate) {
  AssetReferenceLifetimeController controller(dreeve::AssetReference("Leaf"));
  auto first = controller.Create(dreeve::Vector3(0.f), dreeve::Math::Identity(), nullptr);
  controller.Destroy();
  // A new position, used to tell afterwards which of the two requests supplied the instance that
  // was kept.
  auto second = controller.Create(dreeve::Vector3(1.f), dreeve::Math::Identity(), nullptr);
  Step(0.25f, 2);
  ASSERT_TRUE(first.IsCompleted());
  ASSERT_TRUE(second.IsCompleted());
  ASSERT_NE(controller.Instance(), nullptr);
  EXPECT_EQ(controller.Instance()->transform()->Position(), dreeve::Vector3(1.f));  // the second asked
  EXPECT_EQ(catalog->InstanceCount(), 1u) << "the first instance arrived after it was let go";
  controller.Destroy();
  Step(0.25f);
  EXPECT_EQ(catalog->InstanceCount(), 0u);

  // The same when the earlier request fails: the later one is not called off by it.
  AssetReferenceLifetimeController missing(dreeve::AssetReference("NoSuchTemplate"));
  auto failing = missing.Create(dreeve::Vector3(0.f), dreeve::Math::Identity(), nullptr);
  missing.Destroy();
  // The reference is swapped while the first request is out. That request still fails for the old
  // name, and the next `Create` uses the new one.
  missing.assetReference = dreeve::AssetReference("Leaf");
  auto later = missing.Create(dreeve::Vector3(0.f), dreeve::Math::Identity(), nullptr);
  Step(0.25f, 2);
  EXPECT_TRUE(failing.IsFaulted());
  ASSERT_TRUE(later.IsCompleted());
  EXPECT_NE(missing.Instance(), nullptr);
  // The controller already has its instance, so this completes at once and the count stays at 1.
  auto again = missing.Create(dreeve::Vector3(0.f), dreeve::Math::Identity(), nullptr);
  EXPECT_TRUE(again.IsCompleted());
  EXPECT_EQ(catalog->InstanceCount(), 1u);
}

TEST_F(InjectionTest, LifetimeControllerMayGoWhileItsInstanceIsOnItsWay) {
  auto controller = std::make_unique<AssetReferenceLifetimeController>(dreeve::AssetReference("Leaf"));
  auto pending = controller->Create(dreeve::Vector3(0.f), dreeve::Math::Identity(), nullptr);
  // Destroys the controller with its request still out. What runs on arrival must not depend on
  // the controller being alive: the task still completes, and the instance is released because
  // nobody is left to own it.
  controller.reset();
  Step(0.25f, 2);
  EXPECT_TRUE(pending.IsCompleted());
  EXPECT_EQ(catalog->InstanceCount(), 0u);
}

}  // namespace
}  // namespace Foundation::test
