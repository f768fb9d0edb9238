/*
 * Checks which clicks a Button accepts and how an accepted click reaches its listeners and the
 * coroutines awaiting NextClick. A test makes a button, subscribes a lambda or starts AwaitClick
 * as a Task, then calls Click and looks at the results straight away, since delivery happens
 * inside the call. Destruction is different: it takes effect only when Step advances the engine.
 */
#include <gmock/gmock.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tasks/Scheduler.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "tests/support/EngineFixture.h"

namespace dreeve::test {
namespace {

using ::testing::ElementsAre;

class ButtonTest : public EngineTest {
 protected:
  Button* MakeButton(const char* name = "Button") { return GameObject::Create(name)->AddComponent<Button>(); }
};

// Waits for the button's next click, then records "resumed".
Task<> AwaitClick(Ref<Button> button, std::vector<std::string>& log) {
  // A canceled wait never gets past this line, so a log without "resumed" also shows that the
  // routine did not carry on.
  co_await button->NextClick();
  log.push_back("resumed");
}

TEST_F(ButtonTest, NextClickResumesOnlyOnAClickAfterTheWaitBegan) {
  Button* button = MakeButton();
  std::vector<std::string> log;
  Subscription listener = button->onClick().Subscribe([&] { log.push_back("listener"); });

  ASSERT_TRUE(button->Click());  // before the wait: must not count
  Task<> wait = AwaitClick(button, log);
  // Runs four frames with no click, so a wait that wrongly picked up the earlier click would have
  // time to finish.
  Step(0.25f, 4);
  EXPECT_FALSE(wait.IsCompleted());
  EXPECT_THAT(log, ElementsAre("listener"));

  ASSERT_TRUE(button->Click());
  EXPECT_TRUE(wait.IsCompleted());
  // Listeners run first, then the waiting routine, inside the click.
  EXPECT_THAT(log, ElementsAre("listener", "listener", "resumed"));

  button->Click();  // a second click finds nobody waiting
  EXPECT_THAT(log, ElementsAre("listener", "listener", "resumed", "listener"));
}

TEST_F(ButtonTest, AThrowingListenerIsLoggedAndTheClickStillResumesTheWait) {
  Button* button = MakeButton();
  std::vector<std::string> log;
  Subscription listener = button->onClick().Subscribe([] { throw std::runtime_error("listener broke"); });
  Task<> wait = AwaitClick(button, log);
  LogCapture logs;
  bool accepted = false;
  EXPECT_NO_THROW(accepted = button->Click());
  EXPECT_TRUE(accepted);
  EXPECT_TRUE(wait.IsCompleted());
  EXPECT_THAT(log, ElementsAre("resumed"));
  // The exception text must appear in exactly one error entry: neither swallowed nor reported
  // twice.
  EXPECT_EQ(logs.Count(LogLevel::Error, "listener broke"), 1);
  // The click counts as accepted even though its listener threw.
  EXPECT_EQ(button->ClickCount(), 1);
}

TEST_F(ButtonTest, AWaitBegunDuringAClickWaitsForTheNextClick) {
  Button* button = MakeButton();
  std::vector<std::string> log;
  Task<> inner;
  Subscription listener = button->onClick().Subscribe([&] {
    // The guard lets only the first click start the inner wait. Without it the second click would
    // replace the very task whose completion is checked below.
    if (!inner.Valid()) inner = AwaitClick(button, log);
  });
  Task<> outer = AwaitClick(button, log);

  button->Click();
  EXPECT_TRUE(outer.IsCompleted());
  // The inner wait began while this click was being delivered, so the click resumes only the outer
  // one and the log holds a single entry.
  EXPECT_FALSE(inner.IsCompleted());
  EXPECT_THAT(log, ElementsAre("resumed"));

  button->Click();
  EXPECT_TRUE(inner.IsCompleted());
  EXPECT_THAT(log, ElementsAre("resumed", "resumed"));
}

TEST_F(ButtonTest, SeveralRoutinesWaitingShareOneClick) {
  Button* button = MakeButton();
  std::vector<std::string> log;
  Task<> a = AwaitClick(button, log);
  Task<> b = AwaitClick(button, log);
  button->Click();
  EXPECT_TRUE(a.IsCompleted());
  EXPECT_TRUE(b.IsCompleted());
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(ButtonTest, RefusedClicksRaiseNothingAndCompleteNoWait) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing; each puts the button
    // it is given into one refusing state.
    void (*make)(Button&);
  };
  const Case cases[] = {
      {"not interactable", [](Button& b) { b.SetInteractable(false); }},
      {"disabled", [](Button& b) { b.SetEnabled(false); }},
      {"object inactive", [](Button& b) { b.gameObject()->SetActive(false); }},
      {"parent inactive",
       [](Button& b) {
         // Only the parent is switched off, so the refusal has to come from the state of the
         // hierarchy, not from the button's own flags.
         GameObject* parent = GameObject::Create("Parent");
         b.transform()->SetParent(parent->transform());
         parent->SetActive(false);
       }},
      {"being destroyed", [](Button& b) { Destroy(b.gameObject()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Button* button = MakeButton();
    int raised = 0;
    std::vector<std::string> log;
    Subscription listener = button->onClick().Subscribe([&] { ++raised; });
    // The wait starts while the button can still be clicked, so what follows shows that a refused
    // click leaves an existing wait pending.
    Task<> wait = AwaitClick(button, log);
    c.make(*button);
    EXPECT_FALSE(button->CanClick());
    EXPECT_FALSE(button->Click());
    EXPECT_EQ(raised, 0);
    EXPECT_FALSE(wait.IsCompleted());
    EXPECT_EQ(button->ClickCount(), 0);
    Step(0.125f);  // lets a pending destroy happen; its wait then ends as Canceled
  }
}

TEST_F(ButtonTest, DestroyingTheButtonCancelsTheWait) {
  Button* button = MakeButton();
  std::vector<std::string> log;
  Task<> wait = AwaitClick(button, log);
  Destroy(button->gameObject());
  // Destroy is deferred: the wait is still pending here and ends as canceled during the next step.
  EXPECT_FALSE(wait.IsCompleted());
  Step(0.125f);
  EXPECT_TRUE(wait.IsCanceled());
  EXPECT_TRUE(log.empty());
}

TEST_F(ButtonTest, ClearRemovesEveryListener) {
  Button* button = MakeButton();
  int raised = 0;
  Subscription a = button->onClick().Subscribe([&] { ++raised; });
  Subscription b = button->onClick().Subscribe([&] { ++raised; });
  button->Click();
  EXPECT_EQ(raised, 2);
  button->onClick().Clear();
  button->Click();
  EXPECT_EQ(raised, 2);
  // Clear removes listeners but does not stop clicks. The second click is still counted, giving 2,
  // while raised keeps the 2 it got from two listeners on the first click.
  EXPECT_EQ(button->ClickCount(), 2);
}

}  // namespace
}  // namespace dreeve::test
