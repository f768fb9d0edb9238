/*
 * Checks that key, axis, screen and joystick values stay in range and last as long as they should.
 * The static Input and Screen calls work on state tied to the current engine, so a new engine
 * starts from defaults. UISystem keeps one held joystick direction, giving it to active controls
 * at once and to others when they become enabled.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/ui/Input.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UISystem.h"
#include "tests/support/EngineFixture.h"

namespace dreeve::test {
namespace {

class InputTest : public EngineTest {};

TEST_F(InputTest, AxesAreZeroUntilSetAndFollowTheKeys) {
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);
  EXPECT_EQ(Input::GetAxis("Vertical"), 0.f);
  EXPECT_FALSE(Input::GetKey(KeyCode::W));

  struct Case {
    KeyCode key;
    const char* axis;
    float value;
  };
  for (const Case& c : {Case{KeyCode::D, "Horizontal", 1.f}, Case{KeyCode::A, "Horizontal", -1.f},
                        Case{KeyCode::W, "Vertical", 1.f}, Case{KeyCode::S, "Vertical", -1.f}}) {
    SCOPED_TRACE(c.axis);
    Input::SetKey(c.key, true);
    EXPECT_EQ(Input::GetAxis(c.axis), c.value);
    // Releasing the key returns the axis to zero and keeps opposite keys from being down together
    // in the next case.
    Input::SetKey(c.key, false);
    EXPECT_EQ(Input::GetAxis(c.axis), 0.f);
  }

  Input::SetAxis("Horizontal", 0.5f);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.5f);
  // The axis still holds 0.5 when D goes down, and the result stops at 1.
  Input::SetKey(KeyCode::D, true);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 1.f);  // clamped
  Input::SetAxis("Vertical", -3.f);
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), -1.f);
}

TEST_F(InputTest, AnUnknownAxisIsANamedError) {
  try {
    // Caught by hand instead of with EXPECT_THROW so that the exact message can be compared.
    Input::GetAxis("Jump");
    FAIL() << "expected an error";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Input Axis Jump is not setup");
  }
  EXPECT_THROW(Input::SetAxis("", 1.f), std::invalid_argument);
}

TEST_F(InputTest, InputStateBelongsToItsEngine) {
  Input::SetKey(KeyCode::W, true);
  Screen::SetResolution(2000, 1000);
  // The old engine is destroyed before the new one is built. Assigning directly would construct
  // the second while the first was still alive.
  engine.reset();
  engine = std::make_unique<Engine>();
  EXPECT_FALSE(Input::GetKey(KeyCode::W));
  EXPECT_EQ(Screen::width(), 1080);
  EXPECT_EQ(Screen::height(), 1920);
  EXPECT_THROW(Screen::SetResolution(0, 100), std::invalid_argument);
}

TEST_F(InputTest, AHeldJoystickDirectionReachesControlsNowAndLater) {
  UISystem& ui = engine->System<UISystem>();
  Joystick* early = GameObject::Create("Early")->AddComponent<Joystick>();
  GameObject* hiddenHud = GameObject::Create("HiddenHud");
  hiddenHud->SetActive(false);
  Joystick* hidden = GameObject::Create("Stick", hiddenHud->transform())->AddComponent<Joystick>();

  // The return value counts the controls reached: only the early one, since the other sits under
  // an inactive parent.
  EXPECT_EQ(ui.HoldJoystick({0.f, 1.f}), 1);
  EXPECT_EQ(early->Direction(), Vector2(0.f, 1.f));
  EXPECT_EQ(hidden->Direction(), Vector2(0.f, 0.f));

  Step(0.25f, 4);  // held across frames
  EXPECT_EQ(early->Direction(), Vector2(0.f, 1.f));

  hiddenHud->SetActive(true);  // shown later: takes the held direction on enable
  EXPECT_EQ(hidden->Direction(), Vector2(0.f, 1.f));
  Joystick* late = GameObject::Create("Late")->AddComponent<Joystick>();
  EXPECT_EQ(late->Direction(), Vector2(0.f, 1.f));

  // Now three controls are active: early, hidden and late.
  EXPECT_EQ(ui.HoldJoystick({-0.5f, 0.f}), 3);
  EXPECT_EQ(early->Direction(), Vector2(-0.5f, 0.f));
  EXPECT_EQ(late->Direction(), Vector2(-0.5f, 0.f));
}

TEST_F(InputTest, JoystickDirectionStaysInRange) {
  Joystick* stick = GameObject::Create("Stick")->AddComponent<Joystick>();
  // Each component is limited separately to the range -1 to 1, so 2 becomes 1 and -7 becomes -1.
  stick->SetDirection({2.f, -7.f});
  EXPECT_EQ(stick->Direction(), Vector2(1.f, -1.f));
  // NaN becomes 0 without disturbing the other component.
  stick->SetDirection({std::nanf(""), 0.25f});
  EXPECT_EQ(stick->Direction(), Vector2(0.f, 0.25f));
}

}  // namespace
}  // namespace dreeve::test
