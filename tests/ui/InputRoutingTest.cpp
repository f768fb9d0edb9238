/*
 * Sends InputEvent values through RouteInput and checks both their effect on the engine or UI and
 * the text written in reply. SetUp builds a button under a popup under a root, with a listener
 * that counts its clicks. Route returns whatever RouteInput wrote, so an empty string means the
 * event was taken with nothing to report.
 */
#include <gmock/gmock.h>

#include <sstream>
#include <string>

#include "app/dreeve/InputRouting.h"
#include "app/dreeve/InputScript.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "tests/support/EngineFixture.h"

namespace dreeve::test {
namespace {

using app::InputEvent;
using ::testing::HasSubstr;

// A persistent UI root with a popup holding an accept button, as the game builds it.
class InputRoutingTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameObject* root = GameObject::Create("UIRoot");
    DontDestroyOnLoad(root);
    popup = GameObject::Create("PrivacyPolicyPopup", root->transform());
    accept = GameObject::Create("AcceptButton", popup->transform())->AddComponent<Button>();
    // Stored in a member so that the subscription outlives SetUp.
    subscription = accept->onClick().Subscribe([this] { ++clicks; });
  }

  std::string Route(const InputEvent& ev) {
    std::ostringstream out;
    app::RouteInput(*engine, ev, out);
    return out.str();
  }
  static InputEvent ClickOn(std::string path) {
    InputEvent ev;
    ev.kind = InputEvent::Kind::Click;
    ev.path = std::move(path);
    return ev;
  }

 public:  // the case table below reaches these
  GameObject* popup = nullptr;
  Button* accept = nullptr;
  Subscription subscription;
  // Starts at zero for each test, because the framework constructs a new fixture object every
  // time.
  int clicks = 0;
};

TEST_F(InputRoutingTest, AClickByPathClicksTheButtonThere) {
  EXPECT_EQ(Route(ClickOn("UIRoot/PrivacyPolicyPopup/AcceptButton")), "");
  EXPECT_EQ(clicks, 1);
  // A leading slash is optional: both spellings reach the same button, so the count goes from 1 to
  // 2.
  EXPECT_EQ(Route(ClickOn("/UIRoot/PrivacyPolicyPopup/AcceptButton")), "");
  EXPECT_EQ(clicks, 2);
}

TEST_F(InputRoutingTest, AClickNothingCanTakeSaysWhy) {
  struct Case {
    const char* what;
    std::string path;
    // The fixture is passed in because a lambda that converts to a function pointer cannot capture
    // this.
    void (*make)(InputRoutingTest&);
    const char* line;
  };
  const Case cases[] = {
      {"no object", "UIRoot/PrivacyPolicyPopup/Missing", [](InputRoutingTest&) {}, "no object at that path"},
      {"no button", "UIRoot/PrivacyPolicyPopup", [](InputRoutingTest&) {}, "has no Button"},
      {"popup hidden", "UIRoot/PrivacyPolicyPopup/AcceptButton", [](InputRoutingTest& t) { t.popup->SetActive(false); },
       "inactive"},
      {"disabled", "UIRoot/PrivacyPolicyPopup/AcceptButton", [](InputRoutingTest& t) { t.accept->SetEnabled(false); },
       "disabled"},
      {"not interactable", "UIRoot/PrivacyPolicyPopup/AcceptButton",
       [](InputRoutingTest& t) { t.accept->SetInteractable(false); }, "not interactable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The whole table shares one fixture, so each case first undoes the previous one. Otherwise
    // the popup hidden in the third case would still be hidden in the fourth.
    popup->SetActive(true);
    accept->SetEnabled(true);
    accept->SetInteractable(true);
    c.make(*this);
    const std::string out = Route(ClickOn(c.path));
    // The reply names the path as given and then the reason. For the second case it contains
    // "input: click UIRoot/PrivacyPolicyPopup: " and "has no Button".
    EXPECT_THAT(out, HasSubstr("input: click " + c.path + ": "));
    EXPECT_THAT(out, HasSubstr(c.line));
    EXPECT_EQ(clicks, 0);
  }
}

TEST_F(InputRoutingTest, AJoystickDirectionIsHeldUntilTheNextJoystickEvent) {
  InputEvent ev;
  ev.kind = InputEvent::Kind::Joystick;
  ev.direction = {0.f, 1.f};
  // The event is reported because no control exists, yet its direction is kept for one that
  // appears later.
  EXPECT_THAT(Route(ev), HasSubstr("no joystick control yet"));

  // The HUD appears later: its control takes the held direction and keeps it across frames.
  Joystick* stick = GameObject::Create("Joystick", popup->transform())->AddComponent<Joystick>();
  Step(0.25f, 8);
  EXPECT_EQ(stick->Direction(), Vector2(0.f, 1.f));

  // A zero direction is an event like any other and replaces the held one, which is how the stick
  // is let go. The reply is empty now that a control exists.
  ev.direction = {0.f, 0.f};
  EXPECT_EQ(Route(ev), "");
  EXPECT_EQ(stick->Direction(), Vector2(0.f, 0.f));
}

TEST_F(InputRoutingTest, FocusPauseAndQuitReachTheEngine) {
  InputEvent ev;
  ev.kind = InputEvent::Kind::Pause;
  ev.flag = true;
  Route(ev);
  EXPECT_TRUE(engine->IsPaused());
  // The event object is reused, so flag is set again here, where false means focus was lost. It is
  // still false for Quit below, which takes effect regardless.
  ev.kind = InputEvent::Kind::Focus;
  ev.flag = false;
  Route(ev);
  EXPECT_FALSE(engine->HasFocus());
  ev.kind = InputEvent::Kind::Quit;
  Route(ev);
  EXPECT_TRUE(engine->QuitRequested());
}

}  // namespace
}  // namespace dreeve::test
