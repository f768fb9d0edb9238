#include <gmock/gmock.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/di/ContainerBuilder.h"
#include "engine/ui/Input.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UISystem.h"
#include "game/contracts/WeaponData.h"
#include "game/player/InputService.h"
#include "game/player/VirtualJoystick.h"
#include "tests/support/EngineFixture.h"

namespace Player::test {
namespace {

using ::testing::ElementsAre;

/// The input service as the global scope registers it: the holder under its interface and its
/// class, the service over the interface.
class InputServiceTest : public dreeve::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    dreeve::ContainerBuilder builder;
    builder.Register<VirtualJoystick>().As<IVirtualJoystick>().AsSelf();
    builder.Register<InputService, IVirtualJoystick&>().As<IInputService>().AsSelf();
    container = builder.Build();
    input = &container->Resolve<IInputService>();
    holder = &container->Resolve<VirtualJoystick>();
  }
  void TearDown() override {
    container.reset();
    EngineTest::TearDown();
  }
  dreeve::Joystick* MakeStick() {
    dreeve::GameObject* hud = dreeve::GameObject::Create("Joystick");
    return hud->AddComponent<dreeve::Joystick>();
  }

  std::unique_ptr<dreeve::Container> container;
  IInputService* input = nullptr;
  VirtualJoystick* holder = nullptr;
};

void ExpectNear(dreeve::Vector3 actual, dreeve::Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-6f);
  EXPECT_EQ(actual.y, 0.f);
  EXPECT_NEAR(actual.z, expected.z, 1e-6f);
}

TEST_F(InputServiceTest, TheStickGivesAFullSpeedGroundDirection) {
  dreeve::Joystick* stick = MakeStick();
  stick->SetDirection({0.5f, 0.5f});
  ExpectNear(input->MovementDirection(), dreeve::Vector3(0.f));  // no control bound yet
  holder->SetJoystick(stick);

  struct Case {
    dreeve::Vector2 stick;
    dreeve::Vector3 expected;
  };
  const Case cases[] = {
      {{0.1f, 0.f}, {1.f, 0.f, 0.f}},  // a small deflection asks for full speed
      {{0.f, 1.f}, {0.f, 0.f, 1.f}},   // the stick's y is the world z
      {{-0.3f, -0.4f}, {-0.6f, 0.f, -0.8f}}, {{1.f, 1.f}, {std::sqrt(0.5f), 0.f, std::sqrt(0.5f)}},
      {{1e-6f, 0.f}, {0.f, 0.f, 0.f}},                                        // below the threshold: standing
      {{0.f, 0.f}, {0.f, 0.f, 0.f}},         {{NAN, 0.5f}, {0.f, 0.f, 1.f}},  // the control reads a NaN part as 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.stick.x << ", " << c.stick.y);
    stick->SetDirection(c.stick);
    const dreeve::Vector3 d = input->MovementDirection();
    ExpectNear(d, c.expected);
    const float length = std::sqrt(d.x * d.x + d.z * d.z);
    if (c.expected != dreeve::Vector3(0.f)) {
      EXPECT_NEAR(length, 1.f, 1e-6f);
    }
  }
}

TEST_F(InputServiceTest, ADestroyedOrUnboundControlMeansStandingStill) {
  dreeve::Joystick* stick = MakeStick();
  holder->SetJoystick(stick);
  stick->SetDirection({0.f, -1.f});
  ExpectNear(input->MovementDirection(), {0.f, 0.f, -1.f});
  EXPECT_EQ(holder->Joystick(), stick);

  dreeve::Destroy(stick->gameObject());
  Step(0.25f);  // destroyed at the end of the frame
  EXPECT_EQ(holder->Joystick(), nullptr);
  EXPECT_EQ(holder->Direction(), dreeve::Vector2(0.f));
  ExpectNear(input->MovementDirection(), dreeve::Vector3(0.f));

  // A new HUD binds its control; the scripted hold reaches it when it is enabled.
  engine->System<dreeve::UISystem>().HoldJoystick({1.f, 0.f});
  dreeve::Joystick* next = MakeStick();
  holder->SetJoystick(next);
  ExpectNear(input->MovementDirection(), {1.f, 0.f, 0.f});
  holder->SetJoystick(nullptr);
  ExpectNear(input->MovementDirection(), dreeve::Vector3(0.f));
}

TEST_F(InputServiceTest, EveryWeaponChangeIsAnnouncedToTheCurrentListeners) {
  Combat::WeaponData pistolAsset, rifleAsset;
  Combat::WeaponData* pistol = &pistolAsset;
  Combat::WeaponData* rifle = &rifleAsset;

  input->ChangeWeapon(pistol);  // no listener: nothing happens
  std::vector<Combat::WeaponData*> heard;
  {
    dreeve::Subscription brain = input->OnWeaponChanged().Subscribe([&](Combat::WeaponData* w) { heard.push_back(w); });
    input->ChangeWeapon(pistol);
    input->ChangeWeapon(pistol);
    input->ChangeWeapon(rifle);
    input->ChangeWeapon(nullptr);
  }  // the listener's subscription ends with it
  input->ChangeWeapon(rifle);
  EXPECT_THAT(heard, ElementsAre(pistol, pistol, rifle, nullptr));
}

TEST_F(InputServiceTest, WasdReportsTheKeyboardAxesWhileAKeyIsHeld) {
  auto& service = container->Resolve<InputService>();
  dreeve::Vector2 direction{5.f, 5.f};
  EXPECT_FALSE(service.WasdPressed(direction));
  EXPECT_EQ(direction, dreeve::Vector2(0.f));

  dreeve::Input::SetAxis("Horizontal", 0.5f);  // analogue input alone is no key
  EXPECT_FALSE(service.WasdPressed(direction));

  dreeve::Input::SetKey(dreeve::KeyCode::W, true);
  EXPECT_TRUE(service.WasdPressed(direction));
  EXPECT_EQ(direction, dreeve::Vector2(0.5f, 1.f));
  dreeve::Input::SetKey(dreeve::KeyCode::A, true);
  EXPECT_TRUE(service.WasdPressed(direction));
  EXPECT_EQ(direction, dreeve::Vector2(-0.5f, 1.f));
  // The keyboard never moves the character: only the joystick does.
  ExpectNear(input->MovementDirection(), dreeve::Vector3(0.f));
}

}  // namespace
}  // namespace Player::test
