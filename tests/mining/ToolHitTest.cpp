// The mining tool's hit: its window, the collider on only while the swing holds the marker bone up,
// one hit per entry into its trigger, the damage a tool deals, a dead owner, and a real swing
// whose clip curve scales the bone.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/contracts/ICharacterState.h"
#include "game/mining/IDamagable.h"
#include "game/mining/IReqiuredToolInteractableObject.h"
#include "game/mining/PlayerToolDamageComponent.h"
#include "tests/mining/MiningTestSupport.h"

namespace Mining::test {
namespace {

using dreeve::Vector3;
using ::testing::ElementsAre;
using TolvarGame::Balance::Halvern::ToolObject;
using TolvarGame::Balance::Halvern::ToolType;

/// What a tool hits, recording the damage of every hit.
class Target : public dreeve::Component, public IDamagable, public IReqiuredToolInteractableObject {
 public:
  ToolType tool = ToolType::Axe;
  // The least power a tool of the right type needs to deal damage; a weaker one still hits, with
  // damage 0.
  int power = 1;
  bool canInteract = true;
  // One entry per call, including those with damage 0, so a hit that does nothing ({0}) can be
  // told from no hit at all ({}).
  std::vector<int> hits;
  void ApplyDamage(int damage, Vector3) override { hits.push_back(damage); }
  int InteractionPriority() const override { return 0; }
  ToolType RequiredToolType() const override { return tool; }
  int RequiredToolPower() const override { return power; }
  bool CanInteract() override { return canInteract; }
  void SetInteractionEnabled(bool) override {}
};

/// The owner of the tool: alive or dead, standing on its object.
class Owner : public dreeve::Component, public Player::ICharacterState {
 public:
  bool dead = false;
  bool CanStartAction() override { return true; }
  Player::ICharacterMovement* Movement() override { return nullptr; }
  Player::ICharacterAnimator* Animator() override { return nullptr; }
  dreeve::Transform* Transform() override { return transform(); }
  bool IsDead() override { return dead; }
  bool IsStunned() override { return false; }
  void Initialize(std::shared_ptr<Player::IHealthBehaviour>) override {}
  void StartMining(int) override {}
  void ApplyDamage(int) override {}
  void RestoreHp() override {}
  void SetStun(float) override {}
  void SetAttack(bool) override {}
  std::shared_ptr<Player::IHealthBehaviour> HealthBehaviour() const override { return nullptr; }
};

// Sets up a player with a tool trigger in front of it and a marker bone beside it, and drives both
// by hand. `Swing` opens the tool's time window, `Bone` sets the scale that the component reads in
// its physics steps, and the trigger then touches the target made by `MakeTarget`. The tests
// depend on the number of steps between these calls, because window, collider and contact change
// in separate steps.
class ToolHitTest : public dreeve::test::EngineTest {
 protected:
  static constexpr float kFrame = 0.02f;  // one physics step per frame

  void SetUp() override {
    EngineTest::SetUp();
    // Loaded before the objects are made, so that tool and target meet under the project's own
    // physics settings.
    engine->System<dreeve::PhysicsWorld>().LoadProjectSettings(std::filesystem::path(DREEVE_SOURCE_DIR) /
                                                               "content/project.json");
    player = dreeve::GameObject::Create("Player");
    player->SetLayer(dreeve::LayerMask::NameToLayer("Player"));
    // Kinematic, so the player neither falls nor is pushed away while the steps run.
    player->AddComponent<dreeve::Rigidbody>()->SetIsKinematic(true);
    owner = player->AddComponent<Owner>();
    bone = dreeve::GameObject::Create("ToolBone", player->transform())->transform();
    // The bone starts lowered, with x at 0. It is a sibling of the tool's object and not its
    // parent, so scaling it does not change the size or place of the trigger.
    bone->SetLocalScale(Vector3(0, 1, 1));
    dreeve::GameObject* hit = dreeve::GameObject::Create("ToolHit", player->transform());
    hit->SetLayer(player->Layer());
    // With radius 0.5 the trigger spans 0.5 to 1.5 along z. A target at the default place, z 1.2
    // with radius 0.4, spans 0.8 to 1.6 and is therefore within reach.
    hit->transform()->SetLocalPosition(Vector3(0, 1, 1));
    collider = hit->AddComponent<dreeve::SphereCollider>();
    collider->SetRadius(0.5f);
    collider->SetIsTrigger(true);
    collider->SetEnabled(false);
    tool = hit->AddComponent<PlayerToolDamageComponent>();
    tool->targetBoneTransform = bone;
    tool->targetCollider = collider;
    tool->owner = dreeve::Ref<Player::ICharacterState>(owner);
  }
  Target* MakeTarget(ToolType type, int power, Vector3 at = Vector3(0, 0, 1.2f)) {
    dreeve::GameObject* object = dreeve::GameObject::Create("Target");
    object->SetLayer(dreeve::LayerMask::NameToLayer("Interactable"));
    object->transform()->SetPosition(at);
    auto* shape = object->AddComponent<dreeve::CapsuleCollider>();
    shape->SetCenter(Vector3(0, 1, 0));
    shape->SetRadius(0.4f);
    shape->SetHeight(2);
    Target* target = object->AddComponent<Target>();
    target->tool = type;
    target->power = power;
    return target;
  }
  // Starts a swing with a new tool record of the given type and power. It leaves the bone alone:
  // until a test or a clip raises the bone, the collider stays off.
  void Swing(ToolType type, int power) {
    auto record = std::make_shared<ToolObject>();
    record->Type = type;
    record->Power = power;
    tool->SetToolActive(true);
    tool->SetComponentData(PlayerChangeAttackData{record});
  }
  // Changes x alone, the axis that marks the swing. The tests place the threshold between 0.89,
  // which leaves the collider off, and 0.9, which switches it on.
  void Bone(float scale) { bone->SetLocalScale(Vector3(scale, 1, 1)); }

  dreeve::GameObject* player = nullptr;
  Owner* owner = nullptr;
  dreeve::Transform* bone = nullptr;
  dreeve::SphereCollider* collider = nullptr;
  PlayerToolDamageComponent* tool = nullptr;
};

TEST_F(ToolHitTest, ASwingThatNeverRaisesTheBoneHitsNothing) {
  Target* target = MakeTarget(ToolType::Axe, 1);
  Swing(ToolType::Axe, 1);
  Bone(0.89f);
  // Thirty frames are 0.6 s, longer than the window of 0.5 s.
  Step(kFrame, 30);
  EXPECT_TRUE(target->hits.empty());
  EXPECT_FALSE(collider->enabled());
  EXPECT_FALSE(tool->ToolActivated()) << "the window closed after half a second";
}

TEST_F(ToolHitTest, TheDamageIsThePowerOrZeroForATooWeakToolOfTheRightType) {
  struct Case {
    ToolType swung;
    int power;
    ToolType required;
    int requiredPower;
    bool refuses;
    std::vector<int> hits;
  };
  // In order: too weak gives a hit of 0, just strong enough gives 2, a surplus deals the tool's
  // full power of 3 and not the required 1, the wrong type does nothing even with power 9, and a
  // target that refuses interaction is not hit.
  for (const Case& c :
       {Case{ToolType::Axe, 1, ToolType::Axe, 2, false, {0}}, Case{ToolType::Axe, 2, ToolType::Axe, 2, false, {2}},
        Case{ToolType::Axe, 3, ToolType::Axe, 1, false, {3}}, Case{ToolType::Axe, 9, ToolType::Pickaxe, 1, false, {}},
        Case{ToolType::Axe, 1, ToolType::Axe, 1, true, {}}}) {
    SCOPED_TRACE(std::to_string(c.power) + " against " + std::to_string(c.requiredPower));
    Target* target = MakeTarget(c.required, c.requiredPower);
    target->canInteract = !c.refuses;
    Swing(c.swung, c.power);
    Bone(1);
    Step(kFrame, 5);
    Bone(0);
    // Lowers the bone and waits 0.6 s, so the window of this case has closed before the next swing
    // starts.
    Step(kFrame, 30);
    EXPECT_EQ(target->hits, c.hits);
    // Removed at once, because the next case puts its target at the same place and the tool would
    // touch both.
    dreeve::DestroyImmediate(target->gameObject());
  }
}

TEST_F(ToolHitTest, EveryEntryIsAHitAndTheColliderIsOnOnlyWhileTheBoneIsUp) {
  Target* target = MakeTarget(ToolType::Axe, 1);
  Swing(ToolType::Axe, 1);
  Step(kFrame, 3);
  EXPECT_FALSE(collider->enabled());
  Bone(0.9f);
  Step(kFrame);
  EXPECT_TRUE(collider->enabled());
  // The target stays inside the trigger for these frames, and the count remains 1: the entry is
  // the hit, not the contact that follows.
  Step(kFrame, 3);
  EXPECT_THAT(target->hits, ElementsAre(1));
  Bone(0.5f);
  Step(kFrame);
  EXPECT_FALSE(collider->enabled());
  // Only 8 frames, 0.16 s, have passed since the swing began, so the window is still open and the
  // trigger can be entered anew.
  Bone(1);
  Step(kFrame, 3);
  EXPECT_THAT(target->hits, ElementsAre(1, 1)) << "off and on again within one swing: hit again";
}

TEST_F(ToolHitTest, TheWindowEndsAfterItsIntervalAndTheColliderOneStepLaterAtTheLatest) {
  MakeTarget(ToolType::Axe, 1);
  Swing(ToolType::Axe, 1);
  Bone(1);
  Step(kFrame, 24);  // 0.48 s
  EXPECT_TRUE(tool->ToolActivated());
  EXPECT_TRUE(collider->enabled());
  Step(kFrame);  // 0.50 s: the window closes in this step
  EXPECT_FALSE(tool->ToolActivated());
  // The step that closes the window leaves the collider as it was; the next step finds the window
  // closed and switches it off.
  EXPECT_TRUE(collider->enabled());
  Step(kFrame);
  EXPECT_FALSE(collider->enabled());
}

TEST_F(ToolHitTest, ABoneRaisedInTheWindowsLastStepSwitchesOnAndTheWindowEndsOneStepLater) {
  Target* target = MakeTarget(ToolType::Axe, 1);
  Swing(ToolType::Axe, 1);
  Step(kFrame, 24);
  Bone(1);
  Step(kFrame);  // the step in which the window would end: on, the end not looked at
  EXPECT_TRUE(collider->enabled());
  EXPECT_TRUE(tool->ToolActivated());
  // Step 26 is the first to look at the end of the window. The contact from the late switch-on
  // still counts as one hit, and the collider goes off in step 27.
  Step(kFrame);
  EXPECT_FALSE(tool->ToolActivated());
  EXPECT_THAT(target->hits, ElementsAre(1));
  Step(kFrame);
  EXPECT_FALSE(collider->enabled());
}

TEST_F(ToolHitTest, ADeadOwnerHitsNothing) {
  Target* target = MakeTarget(ToolType::Axe, 1);
  Swing(ToolType::Axe, 1);
  // The owner dies after the swing has begun, so the check has to come at the touch and not just
  // at the start. The bone stays up and the window open, yet the collider does not come back on.
  owner->dead = true;
  Bone(1);
  Step(kFrame, 3);
  EXPECT_TRUE(target->hits.empty());
  EXPECT_FALSE(collider->enabled()) << "the touch switched it off";
}

// The swing clip's curve scales the bone: one hit per swing on what the tool reaches, none on what
// stands out of its reach. The fixed steps see the pose of the previous frame.
TEST_F(ToolHitTest, ARealSwingHitsOncePerSwing) {
  // Any value of "MiningId" other than 0 leads from Idle to Mining, and no transition leads back,
  // so the clip keeps looping. The curve raises the bone once per loop, fully up from 0.2 to 0.35
  // s and down again by 0.4 s, inside the 0.5 s window. Its path has to match the name of the bone
  // object below the player.
  const std::string json = R"({"type": "AnimatorController",
    "parameters": [{"name": "MiningId", "type": "Int"}],
    "states": [
      {"name": "Idle", "clip": {"length": 1, "loop": true},
       "transitions": [{"to": "Mining", "conditions": [{"parameter": "MiningId", "mode": "NotEqual", "threshold": 0}]}]},
      {"name": "Mining", "clip": {"name": "Swing", "length": 0.6, "loop": true,
        "curves": [{"path": "ToolBone", "property": "localScale.x", "keys": [
          {"time": 0, "value": 0}, {"time": 0.15, "value": 0}, {"time": 0.2, "value": 1},
          {"time": 0.35, "value": 1}, {"time": 0.4, "value": 0}, {"time": 0.6, "value": 0}]}]}}]})";
  auto controller = dreeve::AnimatorController::Parse(nlohmann::json::parse(json), "Swing.controller.json");
  auto* animator = player->AddComponent<dreeve::Animator>();
  // The animator is given a plain pointer, so the local `controller` has to stay alive while the
  // frames run.
  animator->controller = controller.get();
  Target* near = MakeTarget(ToolType::Axe, 1);
  // At x 3 with radius 0.4 its near edge is at 2.6, while the trigger ends at 0.5.
  Target* far = MakeTarget(ToolType::Axe, 1, Vector3(3, 0, 1.2f));
  for (int swing = 1; swing <= 3; ++swing) {
    Swing(ToolType::Axe, 1);
    animator->SetInteger("MiningId", 2);
    // 36 frames of 1/60 s are exactly one loop of the clip, so each new window opens at the same
    // phase of the curve. These frames are shorter than the 0.02 s physics step, so some pass
    // without one.
    Step(1.f / 60.f, 36);  // one swing of 0.6 s
    EXPECT_EQ(near->hits.size(), static_cast<std::size_t>(swing));
  }
  EXPECT_TRUE(far->hits.empty());
}

}  // namespace
}  // namespace Mining::test
