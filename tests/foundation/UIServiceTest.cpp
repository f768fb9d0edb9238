/*
 * Exercises the UI service through a container that wires it to its view factory, a command runner
 * and an audio recorder. Tests ask for a screen or popup, step the engine so that the view's
 * template can arrive, and then check the returned task, the view's showing state and, where event
 * order matters, a journal of shown and hidden lines. Shows answered from the cache or from an
 * open popup are read without a step. Later tests drop the service or a command while a show is
 * still waiting, using a factory whose waits go on regardless, and the last one drives the service
 * through commands.
 */
#include <gmock/gmock.h>

#include <memory>
#include <stdexcept>

#include "engine/content/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/di/ContainerBuilder.h"
#include "engine/tasks/Scheduler.h"
#include "engine/ui/Canvas.h"
#include "game/foundation/commands/AddressableCommandDataBase.h"
#include "game/foundation/commands/CommandRunner.h"
#include "game/foundation/commands/ContainerCommandFactory.h"
#include "game/foundation/ui/ClickButtonCommand.h"
#include "game/foundation/ui/ClickButtonCommandWithPayload.h"
#include "game/foundation/ui/HidePopupCommand.h"
#include "game/foundation/ui/HideScreenCommand.h"
#include "game/foundation/ui/ShowPopupCommand.h"
#include "game/foundation/ui/ShowScreenCommand.h"
#include "game/foundation/ui/UIFactory.h"
#include "game/foundation/ui/UIService.h"
#include "tests/foundation/FoundationTestTypes.h"

namespace Foundation::test {
namespace {

using namespace TolvarGames::Command;
using ::testing::ElementsAre;

// The service, factory and runner pointers are borrowed from the container, so they are valid only
// while it lives. GoogleTest builds a new fixture for each test, so cached views and recorded
// sounds do not carry over.
class UIServiceTest : public FoundationTest {
 protected:
  void SetUp() override {
    FoundationTest::SetUp();
    dreeve::ContainerBuilder builder;
    builder.RegisterInstance(journal);
    // Registered as an instance so that sounds played by container-made commands land in the
    // fixture's own recorder, where the tests read them.
    builder.RegisterInstance(audio).As<::Audio::IAudioService>();
    builder.Register<Assets::AddressableCommandDataBase>().As<Assets::ICommandAssetDataBase>();
    builder.Register<Container::ContainerCommandFactory, dreeve::IObjectResolver&, Assets::ICommandAssetDataBase&>()
        .As<Interfaces::ICommandFactory>();
    builder.Register<Implementation::CommandRunner, Interfaces::ICommandFactory&>().As<Interfaces::ICommandRunner>();
    // One factory must serve both registrations: the service creates views through the interface,
    // while the tests count them through the concrete type.
    builder.Register<UIFactory, dreeve::IObjectResolver&>().As<IUIFactory>().AsSelf();
    builder.Register<UIService, IUIFactory&>().As<IUIService>().AsSelf();
    container = builder.Build();
    service = &container->Resolve<UIService>();
    factory = &container->Resolve<UIFactory>();
    runner = &container->Resolve<Interfaces::ICommandRunner>();
  }
  void TearDown() override {
    // The container goes first, so that what it owns is destroyed before the base class takes down
    // what it set up.
    container.reset();
    FoundationTest::TearDown();
  }
  // Runs a show to its end (the template arrives a frame later).
  template <class T>
  T* Finish(dreeve::Task<T*> task) {
    // One step covers the frame the template needs. EXPECT does not stop the test, so the result
    // is read even when that check fails.
    Step(0.25f);
    EXPECT_TRUE(task.IsCompleted());
    return task.GetResult();
  }
  // Counts the view's shown and hidden events into the journal as "<name>.shown" / ".hidden".
  void Watch(BaseUIUnit* view, const std::string& name) {
    // The name is captured by value because the listener runs after the reference parameter is
    // gone. Only events after this call are recorded, so a view's first show, already finished by
    // then, leaves no line.
    subscriptions.push_back(view->onShown.AddListener([this, name] { journal.lines.push_back(name + ".shown"); }));
    subscriptions.push_back(view->onHidden.AddListener([this, name] { journal.lines.push_back(name + ".hidden"); }));
  }

  Journal journal;
  RecordingAudio audio;
  // Declared after the journal and the audio it was given, so that it would be destroyed before
  // them even without the tear-down.
  std::unique_ptr<dreeve::Container> container;
  UIService* service = nullptr;
  UIFactory* factory = nullptr;
  Interfaces::ICommandRunner* runner = nullptr;
  std::vector<dreeve::Subscription> subscriptions;
};

TEST_F(UIServiceTest, RootSurvivesSceneLoadsAndHoldsInjectedViews) {
  dreeve::Transform* root = service->Root();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->gameObject()->Name(), "UIRoot");
  // Views are children of the root, so a root in an ordinary scene would take the cached views
  // with it when that scene is unloaded.
  EXPECT_EQ(root->gameObject()->scene(), &engine->DontDestroyOnLoadScene());

  TestScreenA* a = Finish(service->ShowScreenAsync<TestScreenA>());
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->transform()->parent(), root);
  // The view got its runner by injection: it is the same object that the container resolves for
  // the fixture.
  EXPECT_EQ(a->Runner(), runner);
  EXPECT_NE(a->GetComponent<dreeve::Canvas>(), nullptr);
  EXPECT_TRUE(a->IsShowing());
}

TEST_F(UIServiceTest, ScreensSwitchAndComeBackFromTheCache) {
  TestScreenA* a = Finish(service->ShowScreenAsync<TestScreenA>());
  Watch(a, "A");
  TestScreenB* b = Finish(service->ShowScreenAsync<TestScreenB>());
  Watch(b, "B");
  EXPECT_EQ(service->ActiveScreen(), b);
  EXPECT_FALSE(a->IsShowing());

  auto again = service->ShowScreenAsync<TestScreenA>();
  ASSERT_TRUE(again.IsCompleted());  // from the cache, within the call
  EXPECT_EQ(again.GetResult(), a);
  // The old screen is hidden before the new one is shown, hence B.hidden before A.shown. A.hidden
  // stems from B's first show, whose own shown event came before B was watched.
  EXPECT_THAT(journal.lines, ElementsAre("A.hidden", "B.hidden", "A.shown"));
  EXPECT_FALSE(b->IsShowing());
  // Three shows made two views, because A was reused.
  EXPECT_EQ(factory->Instances().size(), 2u);

  // The active screen again: returned, nothing shown.
  auto same = service->ShowScreenAsync<TestScreenA>();
  EXPECT_EQ(same.GetResult(), a);
  EXPECT_THAT(journal.lines, ElementsAre("A.hidden", "B.hidden", "A.shown"));

  // Hiding a screen that is not active does nothing; hiding the active one clears it.
  (void)service->HideScreenAsync<TestScreenB>();
  EXPECT_TRUE(a->IsShowing());
  (void)service->HideScreenAsync<TestScreenA>();
  EXPECT_FALSE(a->IsShowing());
  EXPECT_EQ(service->ActiveScreen(), nullptr);
}

TEST_F(UIServiceTest, PopupsAreIndependentAndAHiddenBySelfPopupStaysOpen) {
  TestPopupP* p = Finish(service->ShowPopupAsync<TestPopupP>());
  Watch(p, "P");
  // Reading the result without a step works only because an open popup is returned within the
  // call.
  EXPECT_EQ(service->ShowPopupAsync<TestPopupP>().GetResult(), p);  // open already: not shown again
  TestPopupQ* q = Finish(service->ShowPopupAsync<TestPopupQ>());
  EXPECT_TRUE(p->IsShowing());
  EXPECT_TRUE(q->IsShowing());

  p->Hide();  // the popup hides itself: the service still counts it open
  EXPECT_EQ(service->ShowPopupAsync<TestPopupP>().GetResult(), p);
  // The show returned the popup but did not make it visible: hiding itself had not cleared the
  // service's record, and an open popup is not shown again.
  EXPECT_FALSE(p->IsShowing());
  (void)service->HidePopupAsync<TestPopupP>();  // hides again and forgets it
  // One line comes from the popup's own Hide and one from the service, which hides it even though
  // it is no longer showing.
  EXPECT_THAT(journal.lines, ElementsAre("P.hidden", "P.hidden"));
  (void)service->ShowPopupAsync<TestPopupP>();
  EXPECT_TRUE(p->IsShowing());
  EXPECT_THAT(journal.lines, ElementsAre("P.hidden", "P.hidden", "P.shown"));
}

TEST_F(UIServiceTest, FailedCreationShowsAndCachesNothing) {
  auto missing = service->ShowScreenAsync<TestScreenWithoutView>();
  Step(0.25f);
  // The failure is kept in the task and raised by GetResult, not by the call that started the
  // show.
  ASSERT_TRUE(missing.IsFaulted());
  EXPECT_THROW(missing.GetResult(), dreeve::ContentError);
  EXPECT_EQ(service->ActiveScreen(), nullptr);
}

TEST_F(UIServiceTest, OverlappingFirstShowsFailTheSecond) {
  auto first = service->ShowScreenAsync<TestScreenA>();
  // Started before the first view exists, so the cache has nothing to offer and both calls create
  // a view. The first to finish takes the place and the second ends with an error.
  auto second = service->ShowScreenAsync<TestScreenA>();
  Step(0.25f);
  ASSERT_TRUE(first.IsCompleted());
  ASSERT_TRUE(second.IsFaulted());
  EXPECT_THROW(second.GetResult(), std::invalid_argument);
  EXPECT_EQ(service->ActiveScreen(), first.GetResult());
  EXPECT_EQ(factory->Instances().size(), 2u);  // the second view stays under the root, unused
}

TEST_F(UIServiceTest, DisposeDestroysTheRootWithTheViews) {
  TestScreenA* a = Finish(service->ShowScreenAsync<TestScreenA>());
  // These references turn false once their object is destroyed, whereas the raw pointers could not
  // be tested after the dispose.
  dreeve::Ref<TestScreenA> view(a);
  dreeve::Ref<dreeve::Transform> root(service->Root());
  container->Dispose();
  Step(0.25f);
  EXPECT_FALSE(root);
  EXPECT_FALSE(view);
}

/// A factory whose creations finish whatever became of the service that asked (unlike the
/// injecting factories, which cancel their waits when disposed): a frame later it makes the view
/// with the real factory, at once.
class FactoryThatFinishes final : public IUIFactory {
 public:
  explicit FactoryThatFinishes(UIFactory& inner) : inner(inner) {}
  using IUIFactory::CreatePopup;
  using IUIFactory::CreatePopupAsync;
  using IUIFactory::CreateScreen;
  using IUIFactory::CreateScreenAsync;
  dreeve::Task<UIScreen*> CreateScreenAsync(UIViewType type, dreeve::Transform* parent) override {
    // The parent can be destroyed during the wait, and a raw pointer kept across it would dangle.
    // The reference notices the loss.
    const dreeve::Ref<dreeve::Transform> under(parent);
    co_await dreeve::NextFrame();
    co_return inner.CreateScreen(type, under.Get());
  }
  UIScreen* CreateScreen(UIViewType type, dreeve::Transform* parent) override {
    return inner.CreateScreen(type, parent);
  }
  dreeve::Task<UIPopup*> CreatePopupAsync(UIViewType type, dreeve::Transform* parent) override {
    // Held as a reference for the same reason as in the screen version.
    const dreeve::Ref<dreeve::Transform> under(parent);
    co_await dreeve::NextFrame();
    co_return inner.CreatePopup(type, under.Get());
  }
  UIPopup* CreatePopup(UIViewType type, dreeve::Transform* parent) override { return inner.CreatePopup(type, parent); }

 private:
  UIFactory& inner;
};

TEST_F(UIServiceTest, AShowWaitingOnItsFactoryEndsCanceledWhenTheServiceGoes) {
  FactoryThatFinishes finishing(*factory);
  auto other = std::make_unique<UIService>(finishing);
  auto screen = other->ShowScreenAsync<TestScreenA>();
  auto popup = other->ShowPopupAsync<TestPopupP>();
  // Both shows must still be waiting here, or the test would not cover a service that goes in the
  // middle of one.
  ASSERT_FALSE(screen.IsCompleted());
  ASSERT_FALSE(popup.IsCompleted());
  other->Dispose();  // as its container does: disposed, then deleted
  other.reset();
  // The factory is still alive and delivers its views, so both shows resume after their service
  // was deleted. They have to end as canceled without touching it.
  Step(0.25f, 2);
  EXPECT_EQ(screen.Status(), dreeve::TaskStatus::Canceled);
  EXPECT_EQ(popup.Status(), dreeve::TaskStatus::Canceled);
  // The inner factory made both views, so it counts them although no service took them.
  EXPECT_EQ(factory->Instances().size(), 2u);  // the views came and stay with the factory
}

TEST_F(UIServiceTest, AShowPopupCommandThatWentWhileThePopupLoadedPlaysNothing) {
  auto command = std::make_unique<ShowPopupCommand<TestPopupP>>();
  // The command is not made by the container here, so its dependencies are set by hand.
  command->uiService = service;
  command->audioService = &audio;
  auto task = command->ExecuteAsync();
  // Deletes the command while its own ExecuteAsync is suspended, so the rest of that coroutine may
  // no longer use its fields.
  command.reset();
  Step(0.25f);
  EXPECT_EQ(task.Status(), dreeve::TaskStatus::Canceled);
  EXPECT_NE(service->ShowPopupAsync<TestPopupP>().GetResult(), nullptr);  // the show itself went through
  EXPECT_TRUE(audio.played.empty());
}

TEST_F(UIServiceTest, UICommandsShowHideAndPlayTheirSounds) {
  auto show = runner->ExecuteAsync<ShowScreenCommand<TestScreenA>>();
  Step(0.25f);
  ASSERT_TRUE(show.IsCompleted());
  show.GetResult();
  TestScreenA* a = dynamic_cast<TestScreenA*>(service->ActiveScreen());
  ASSERT_NE(a, nullptr);
  // Hiding finishes within the call, so the result can be read without a step.
  runner->ExecuteAsync<HideScreenCommand<TestScreenA>>().GetResult();
  EXPECT_FALSE(a->IsShowing());

  auto popup = runner->ExecuteAsync<ShowPopupCommand<TestPopupP>>();
  Step(0.25f);
  popup.GetResult();
  runner->ExecuteAsync<ShowPopupCommand<TestPopupP>>().GetResult();  // already open: the sound plays anyway
  EXPECT_THAT(audio.played, ElementsAre("PopupOpen", "PopupOpen"));
  runner->ExecuteAsync<HidePopupCommand<TestPopupP>>().GetResult();

  int clicks = 0;
  runner->Execute<ClickButtonCommand>();
  // This payload carries no callback: the click sound still plays and nothing is called.
  runner->Execute<ClickButtonCommandWithPayload>(ClickButtonPayload{});
  runner->Execute<ClickButtonCommandWithPayload>(ClickButtonPayload{[&] { ++clicks; }});
  EXPECT_EQ(clicks, 1);
  // Each of the three click commands adds one sound, with or without a callback.
  EXPECT_THAT(audio.played, ElementsAre("PopupOpen", "PopupOpen", "ButtonClick", "ButtonClick", "ButtonClick"));
}

}  // namespace
}  // namespace Foundation::test
