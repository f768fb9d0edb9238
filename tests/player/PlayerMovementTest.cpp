/*
 * Runs the player's movement, target selection, animator and tool display through stepped engine
 * frames, then reads movement and weapon fields from JSON without a fixture. The fixture wires one
 * body: a stick driver calls MoveTowards during Update, the movement moves the agent and keeps its
 * shares along the aim, and the lateral share reaches the Animator before it decays. Setting a
 * target in the selector switches the body from turning with the agent to strafing. Expected
 * values follow from the number of frames stepped, so an added or removed Step changes them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Math.h"
#include "game/contracts/LookAtTargetComponent.h"
#include "game/player/PlayerCharacterAnimator.h"
#include "game/player/PlayerCharacterMovement.h"
#include "game/player/PlayerTargetSelector.h"
#include "game/player/ToolsDisplayer.h"
#include "tests/player/CharacterTestSupport.h"

namespace Player::test {
namespace {

using dreeve::Vector3;

// An eighth of a second is exact in binary, so eight frames add up to exactly one second and the
// timer checks can rely on the precise frame.
constexpr float kFrame = 0.125f;

/// Steers the movement each frame as the player brain does with the stick.
class StickDriver : public dreeve::Component {
 public:
  dreeve::Ref<PlayerCharacterMovement> movement;
  Vector3 stick{0.f};
  bool held = false;

 protected:
  void Update() override {
    // Repeats the call every frame while held, because the movement values decay after a single
    // call. Clearing held is how a test releases the stick.
    if (held && movement) movement->MoveTowards(stick);
  }
};

class PlayerMovementTest : public CharacterEngineTest {
 protected:
  void SetUp() override {
    CharacterEngineTest::SetUp();
    {
      // The batch's scope closes before the first Step, so every reference between the components
      // is set by the time a frame runs.
      dreeve::ConstructionBatch batch;
      body = dreeve::GameObject::Create("Player");
      agent = body->AddComponent<dreeve::NavMeshAgent>();
      // At 100 units per second squared the agent reaches its speed of 10 in 0.1 s, less than one
      // frame, so distances come close to speed times time.
      agent->SetAcceleration(100);
      animator = body->AddComponent<dreeve::Animator>();
      animator->controller = controller.get();
      brain = body->AddComponent<FakeBrain>();
      rig = dreeve::GameObject::Create("AimRig", body->transform())->AddComponent<Combat::LookAtTargetComponent>();
      selector = body->AddComponent<PlayerTargetSelector>();
      selector->playerBrain = brain;
      selector->lookAtTargetComponent = rig;
      movement = body->AddComponent<PlayerCharacterMovement>();
      movement->agent = agent;
      movement->TargetSelector = selector;
      driver = body->AddComponent<StickDriver>();
      driver->movement = movement;
      playerAnimator = body->AddComponent<PlayerCharacterAnimator>();
      playerAnimator->movement = movement;
      playerAnimator->animator = animator;
      playerAnimator->targetSelector = selector;
      playerAnimator->brain = brain;
      enemy = dreeve::GameObject::Create("Enemy")->AddComponent<FakeBrain>();
    }
    // Tests start after one full frame. The first test relies on it: the agent's rotation is off
    // at creation and back on by now.
    Step(kFrame);
  }
  void SelectEnemy() { selector->SetTarget(dreeve::Ref<Combat::IEnemyCharacterBrain>(enemy)); }

  dreeve::GameObject* body = nullptr;
  dreeve::NavMeshAgent* agent = nullptr;
  dreeve::Animator* animator = nullptr;
  FakeBrain* brain = nullptr;
  FakeBrain* enemy = nullptr;
  Combat::LookAtTargetComponent* rig = nullptr;
  PlayerTargetSelector* selector = nullptr;
  PlayerCharacterMovement* movement = nullptr;
  StickDriver* driver = nullptr;
  PlayerCharacterAnimator* playerAnimator = nullptr;
};

TEST_F(PlayerMovementTest, FreeWalkingTurnsWithTheAgentAndReportsTheSpeedShare) {
  EXPECT_TRUE(agent->updateRotation());  // off at creation, on again after the first frame
  EXPECT_FLOAT_EQ(agent->speed(), 10.f);
  EXPECT_EQ(selector->Brain(), brain);
  driver->stick = Vector3(1, 0, 0);
  driver->held = true;
  // Four frames are 0.5 s, which at speed 10 gives the 5 units expected on X below, with slack for
  // the acceleration.
  Step(kFrame, 4);
  // Without a target the two shares stay at zero even though the body moves; the speed share below
  // carries the walk instead.
  EXPECT_FLOAT_EQ(movement->ForwardMovement(), 0.f);
  EXPECT_FLOAT_EQ(movement->LateralMovement(), 0.f);
  EXPECT_NEAR(dreeve::Math::Dot(body->transform()->Forward(), Vector3(1, 0, 0)), 1.f, 1e-3f);
  EXPECT_NEAR(movement->ClampMovementSpeed(), 1.f, 0.05f);
  EXPECT_NEAR(body->transform()->Position().x, 5.f, 0.3f);
}

TEST_F(PlayerMovementTest, StrafingSplitsTheStickAlongTheAimAndDecaysOnRelease) {
  SelectEnemy();
  Step(kFrame);
  EXPECT_FALSE(agent->updateRotation());
  const Vector3 facing = body->transform()->Forward();
  struct Case {
    Vector3 stick;
    float forward, lateral;
  };
  const float diagonal = std::sqrt(0.5f);
  // The body faces +Z, so +X is its right. The diagonal has length 1 and splits into about 0.707
  // forward and -0.707 lateral, which shows that left is negative.
  const Case cases[] = {{{1, 0, 0}, 0, 1}, {{0, 0, 1}, 1, 0}, {{-diagonal, 0, diagonal}, diagonal, -diagonal}};
  for (const Case& c : cases) {
    // Called directly with no Step in between, so no decay runs and the values are the raw split
    // of the stick.
    movement->MoveTowards(c.stick);
    EXPECT_NEAR(movement->ForwardMovement(), c.forward, 1e-4f);
    EXPECT_NEAR(movement->LateralMovement(), c.lateral, 1e-4f);
    EXPECT_FLOAT_EQ(movement->cachedVelocity, 10.f);
    EXPECT_FLOAT_EQ(movement->ClampMovementSpeed(), 10.f);  // the agent's velocity stays 0
  }

  // Held along the aim's right: the late update decays both once per frame.
  driver->stick = Vector3(1, 0, 0);
  driver->held = true;
  const float startX = body->transform()->Position().x;
  Step(kFrame);
  // One frame leaves 1 - 0.125 = 0.875 of the lateral share and 8.75 of the velocity. The body
  // still covers 10 * 0.125 = 1.25 units, so the move uses the velocity from before the decay.
  EXPECT_NEAR(movement->LateralMovement(), 1.f - kFrame, 1e-4f);
  EXPECT_NEAR(movement->ForwardMovement(), 0.f, 1e-4f);
  EXPECT_NEAR(movement->cachedVelocity, 10.f * (1.f - kFrame), 1e-4f);
  EXPECT_NEAR(body->transform()->Position().x - startX, 10.f * kFrame, 0.05f);
  EXPECT_NEAR(dreeve::Math::Dot(body->transform()->Forward(), facing), 1.f, 1e-4f);  // not turned

  driver->held = false;
  Step(kFrame, 8);
  // One decay in the held frame and eight after release: 0.875^9 is about 0.301, leaving a cached
  // velocity near 3.01. The animator's last read came one decay earlier, at about 0.344.
  const float kept = std::pow(1.f - kFrame, 9.f);
  EXPECT_NEAR(movement->LateralMovement(), kept, 1e-4f);
  EXPECT_NEAR(movement->cachedVelocity, 10.f * kept, 1e-3f);
  EXPECT_NEAR(animator->GetFloat("LateralMovement"), std::pow(1.f - kFrame, 8.f), 1e-4f);  // read before the decay
}

TEST_F(PlayerMovementTest, AWalkToAPointWhileAimingGivesTheDirectionAlongTheAim) {
  SelectEnemy();
  // The rig is a child of the body, so an agent still turning the body would swing the aim set on
  // the next line.
  Step(kFrame);                                    // the agent stops turning the body at this frame's end
  rig->transform()->SetForward(Vector3(1, 0, 0));  // aiming at +X: the aim's right is -Z
  // The goal lies straight along the aim's right, hence lateral 1 and forward 0. The 0.05
  // tolerance would reject 0.875, the value a stick's share shows after one decay.
  movement->MoveToPoint(Vector3(0, 0, -6));
  Step(kFrame);
  EXPECT_NEAR(movement->ForwardMovement(), 0.f, 0.05f);
  EXPECT_NEAR(movement->LateralMovement(), 1.f, 0.05f);
}

TEST_F(PlayerMovementTest, AnimatorAimsOnlyWithATargetAndAWeaponThatCanAim) {
  Combat::WeaponData rifle, axe;
  rifle.CanAiming = true;
  struct Case {
    bool target;
    Combat::WeaponData* weapon;
    bool aiming;
  };
  // The row that expects aiming comes last, so true has to be a change made by that frame and not
  // a value left from an earlier row.
  const Case cases[] = {{true, nullptr, false}, {true, &axe, false}, {false, &rifle, false}, {true, &rifle, true}};
  for (const Case& c : cases) {
    selector->SetTarget(c.target ? dreeve::Ref<Combat::IEnemyCharacterBrain>(enemy) : nullptr);
    brain->weapon = c.weapon;
    Step(kFrame);
    EXPECT_EQ(animator->GetBool("Aiming"), c.aiming) << c.target << " " << (c.weapon == &rifle);
  }
  EXPECT_EQ(playerAnimator->playerMovement(), movement);
  // Both setters reach the Animator at once: the values are read back without a Step.
  playerAnimator->SetWeaponId(4);
  playerAnimator->SetThrowingAnimationOnAttack(true);
  EXPECT_EQ(animator->GetInteger("WeaponId"), 4);
  EXPECT_TRUE(animator->GetBool("Throwing"));
}

TEST_F(PlayerMovementTest, ToolStaysVisibleForTheHideDelayAfterTheLastSwing) {
  dreeve::GameObject* pickaxe = nullptr;
  dreeve::GameObject* shovel = nullptr;
  ToolsDisplayer* tools = nullptr;
  {
    dreeve::ConstructionBatch batch;
    dreeve::GameObject* toolRig = dreeve::GameObject::Create("ToolRig");
    pickaxe = dreeve::GameObject::Create("Pickaxe", toolRig->transform());
    shovel = dreeve::GameObject::Create("Shovel", toolRig->transform());
    tools = toolRig->AddComponent<ToolsDisplayer>();
    tools->tools = {pickaxe, shovel};
  }
  EXPECT_FALSE(pickaxe->activeSelf());
  EXPECT_FALSE(shovel->activeSelf());

  tools->ShowTool("Pickaxe");
  EXPECT_TRUE(pickaxe->activeSelf());
  EXPECT_FALSE(shovel->activeSelf());
  Step(kFrame, 5);  // 0.625 s
  // Restarts the delay. After seven more frames 1.5 s have passed since the first swing, yet the
  // tool is still shown; the eighth frame completes the full second and hides it.
  tools->ShowTool("Pickaxe");
  Step(kFrame, 7);  // 0.875 s after the second swing
  EXPECT_TRUE(pickaxe->activeSelf());
  Step(kFrame);
  EXPECT_FALSE(pickaxe->activeSelf());
  EXPECT_FALSE(tools->isToolActive);

  tools->ShowTool("Shovel");
  tools->ShowTool("");
  EXPECT_FALSE(shovel->activeSelf());
  EXPECT_TRUE(tools->isToolActive);
  EXPECT_FLOAT_EQ(tools->hideTimer, 1.f);
}

TEST(PlayerContentTest, MovementAndWeaponFieldsReadFromContentAndABadFieldIsNamed) {
  const dreeve::TypeRegistry& registry = dreeve::TypeRegistry::Global();
  auto read = [&](auto& object, const char* json) {
    dreeve::ReadContext ctx(registry, "Prefab_Player.json");
    // The lookup is by C++ type, so the type must already be registered. A failed ASSERT leaves
    // this lambda but not the test that called it.
    const dreeve::TypeInfo* info = registry.Find<std::remove_reference_t<decltype(object)>>();
    ASSERT_NE(info, nullptr);
    registry.ReadFields(*info, &object, dreeve::Json::parse(json), ctx, {"type"});
  };
  PlayerCharacterMovement movement;
  // Content keys must match the field names letter for letter, including the spelling of
  // Desceleration.
  read(movement, R"({"movementSpeed": 6, "Desceleration": 2})");
  EXPECT_FLOAT_EQ(movement.movementSpeed, 6.f);
  EXPECT_FLOAT_EQ(movement.Desceleration, 2.f);
  EXPECT_FLOAT_EQ(movement.samplePositionDistance, 5.f);  // omitted: the declared default

  Combat::WeaponData weapon;
  read(weapon, R"({"CanAiming": true, "WeaponId": 3, "AttackRange": 7.5, "Hand": "LEFT"})");
  EXPECT_TRUE(weapon.CanAiming);
  EXPECT_EQ(weapon.WeaponId, 3);
  EXPECT_FLOAT_EQ(weapon.AttackRange, 7.5f);
  EXPECT_EQ(weapon.Hand, Combat::WeaponInstanceHand::LEFT);

  try {
    // Differs from the real field by one letter, so it must throw instead of being skipped, which
    // would leave the old value in place unnoticed.
    read(movement, R"({"Deceleration": 2})");
    ADD_FAILURE() << "an unknown field was accepted";
  } catch (const dreeve::ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("Prefab_Player.json"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("Deceleration"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace Player::test
