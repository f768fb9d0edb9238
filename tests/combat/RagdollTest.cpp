// Ragdolls on real Bullet: remembered impulses and the kick at death, the stake's nail, the
// removal, and the joints let go of whichever of the stake and the body goes first.

#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/combat/RagdollController.h"
#include "game/combat/RagdollPartController.h"
#include "game/combat/StakegunProjectile.h"
#include "game/fsm/components/FsmRunner.h"
#include "tests/combat/CombatTestSupport.h"

namespace Combat::test {
namespace {

/// Looks at a joint after the frame's updates: whether it still held a body in the frame its
/// stake was released (the stake itself goes only at the end of that frame).
class JointWatcher final : public dreeve::Component {
 public:
  Ref<dreeve::FixedJoint> joint;
  bool sawRelease = false;
  bool heldAtRelease = false;

 protected:
  void LateUpdate() override {
    dreeve::FixedJoint* watched = joint.Get();
    if (watched == nullptr || !watched->IsDestroying() || sawRelease) return;
    sawRelease = true;
    heldAtRelease = watched->connectedBody() != nullptr;
  }
};

class RagdollTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    Open();
  }

  /// A ragdoll of two bones (masses 2 and 4) 1 unit apart, made in code with the controller's
  /// default tuning.
  RagdollController* MakeRagdoll() {
    dreeve::ConstructionBatch batch;
    dreeve::GameObject* root = dreeve::GameObject::Create("Body");
    root->transform()->SetPosition(Vector3(0, 2, 0));
    auto* ragdoll = root->AddComponent<RagdollController>();
    for (int i = 0; i < 2; ++i) {
      dreeve::GameObject* bone = dreeve::GameObject::Create(i == 0 ? "Hips" : "Head", root->transform());
      bone->SetLayer(dreeve::LayerMask::NameToLayer("Ragdoll"));
      bone->transform()->SetLocalPosition(Vector3(0, static_cast<float>(i), 0));
      auto* body = bone->AddComponent<dreeve::Rigidbody>();
      body->SetMass(i == 0 ? 2.f : 4.f);
      body->SetIsKinematic(true);
      body->SetUseGravity(false);
      bone->AddComponent<dreeve::SphereCollider>()->SetRadius(0.2f);
      ragdoll->ragdollParts.emplace_back(bone->AddComponent<RagdollPartController>());
    }
    return ragdoll;
  }
  static RagdollPartController* Part(RagdollController* ragdoll, int i) {
    return ragdoll->ragdollParts[static_cast<std::size_t>(i)].Get();
  }
  static Vector3 Velocity(RagdollController* ragdoll, int i) { return Part(ragdoll, i)->Rigidbody()->velocity(); }
  static void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
  }

  /// A bundled enemy killed where it stands, its ragdoll on.
  EnemyCharacterBrain* DeadEnemy(Vector3 at) {
    EnemyCharacterBrain* enemy = SpawnEnemy(at);
    enemy->GetComponent<TolvarGames::Velmora::Core::Components::FsmRunner>()->SetEnabled(false);
    StepFrames(2);
    enemy->State()->ApplyDamage(1000);
    return enemy;
  }
};

TEST_F(RagdollTest, AnImpulseIsRememberedPerBoneAndOnlyTheLastOneOfABoneKicksAtDeath) {
  RagdollController* ragdoll = MakeRagdoll();
  StepFrames(1);
  // With the defaults: (direction x 1.5 + up x 2.5) x 90.
  ragdoll->FindNearestBoneAndCacheForce(Vector3(0, 1.9f, 0), Vector3(1, 0, 0));  // the hips
  ragdoll->FindNearestBoneAndCacheForce(Vector3(0, 2.2f, 0), Vector3(0, 0, 1));  // the hips again
  ExpectNear(Part(ragdoll, 0)->forceVector, Vector3(0, 225, 135));
  EXPECT_FALSE(Part(ragdoll, 1)->AppliedForce);
  ragdoll->SetRagdollEnabled(true);
  ExpectNear(Velocity(ragdoll, 0), Vector3(0, 225, 135) / 2.f);  // an impulse: divided by the mass
  ExpectNear(Velocity(ragdoll, 1), Vector3(0.f));

  // A blast from straight below remembers (0, (1 + 1) x 1.5 + 2.5, 0) x 90 on the nearest bone.
  RagdollController* second = MakeRagdoll();
  second->transform()->SetPosition(Vector3(5, 2, 0));
  StepFrames(1);
  second->FindNearestBoneAndCacheForce(Vector3(5, 1.5f, 0), Vector3(0, 1, 0) + Vector3(0, 1, 0));
  second->FindNearestBoneAndCacheForce(Vector3(5, 3.4f, 0), Vector3(0, 0, -1));  // the head
  ExpectNear(Part(second, 0)->forceVector, Vector3(0, 495, 0));
  second->SetRagdollEnabled(true);
  ExpectNear(Velocity(second, 0), Vector3(0, 495, 0) / 2.f);
  // A hit on another bone kicks that one too.
  ExpectNear(Velocity(second, 1), Vector3(0, 225, -135) / 4.f);
}

TEST_F(RagdollTest, TheNearestBoneIsTheFirstOfTheClosestAndTheRagdollSwitchesItsAnimator) {
  RagdollController* ragdoll = MakeRagdoll();
  dreeve::Animator* animator = ragdoll->gameObject()->AddComponent<dreeve::Animator>();
  ragdoll->animator = animator;
  StepFrames(1);
  EXPECT_EQ(ragdoll->FindNearestBone(Vector3(0, 2.5f, 0)), Part(ragdoll, 0)) << "on equal distances the earlier";
  EXPECT_EQ(ragdoll->FindNearestBone(Vector3(0, 2.6f, 0)), Part(ragdoll, 1));
  ragdoll->SetRagdollEnabled(true);
  EXPECT_FALSE(animator->enabled());
  EXPECT_FALSE(Part(ragdoll, 0)->Rigidbody()->isKinematic());
  ragdoll->SetRagdollEnabled(false);
  EXPECT_TRUE(animator->enabled());
  EXPECT_TRUE(Part(ragdoll, 1)->Rigidbody()->isKinematic());
}

TEST_F(RagdollTest, RemovalSinksTheRootTenUnitsInTwoSecondsThenDestroysTheBody) {
  RagdollController* ragdoll = MakeRagdoll();
  StepFrames(1);
  ragdoll->SetRagdollEnabled(true);
  StepFrames(5);
  const Ref<dreeve::GameObject> body(ragdoll->gameObject());
  const float start = ragdoll->transform()->Position().y;
  ragdoll->DestroyRagdoll();
  EXPECT_TRUE(Part(ragdoll, 0)->Rigidbody()->isKinematic()) << "the bones follow the sinking root";
  StepSeconds(1.98f);
  ASSERT_TRUE(body);
  StepFrames(1);
  EXPECT_FLOAT_EQ(ragdoll->transform()->Position().y, start - RagdollController::RAGDOLL_DISAPPEAR_HEIGHT);
  StepFrames(1);
  EXPECT_FALSE(body);
}

TEST_F(RagdollTest, AStakeNailsTheNearestBoneOfADeadEnemyWhichThenFollowsTheStake) {
  EnemyCharacterBrain* enemy = DeadEnemy(Vector3(0, 0, 2));
  dreeve::GameObject* made = Spawn("Projectile_Stake", Vector3(0, 1.4f, 1));
  StepFrames(1);
  auto* stake = made->GetComponent<StakegunProjectile>();
  dreeve::FixedJoint* joint = stake->fixedJoints[0].Get();
  const Vector3 nailAt = stake->triggerStateBehaviours[0]->transform()->Position();
  enemy->Ragdoll()->FindNearestBoneAndNailOnStakeGun(nailAt, joint);
  ASSERT_NE(joint->connectedBody(), nullptr);
  RagdollPartController* nearest = enemy->Ragdoll()->FindNearestBone(nailAt);
  EXPECT_EQ(joint->connectedBody(), nearest->Rigidbody());
  StepFrames(1);
  EXPECT_LT(dreeve::Math::Distance(nearest->transform()->Position(), nailAt), 0.05f) << "moved onto the joint point";
  // The stake flies on; the nailed bone rides along.
  stake->SetProjectileSettings(1, 5, 0);
  stake->reductionSpeedValueOverTime = 0;
  stake->SetTargetPosition(Vector3(0, 1.4f, 20), 0);
  stake->Shot();
  StepSeconds(0.5f);
  // Held stiffly; the stake's interpolated pose and the rest of the body hanging on may show a hair.
  EXPECT_LT(dreeve::Math::Distance(nearest->transform()->Position(),
                                   stake->triggerStateBehaviours[0]->transform()->Position()),
            0.2f);
  EXPECT_GT(nearest->transform()->Position().z, nailAt.z + 2);
}

// A nailed body held by a joint must be let go, whichever of the two goes first: a sinking body
// would stay fixed to a live stake, a dropped stake would drag the body.
TEST_F(RagdollTest, RemovalAndTheStakesReleaseEachLetGoOfTheNailedBoneFirstInEitherOrder) {
  for (const bool ragdollFirst : {true, false}) {
    SCOPED_TRACE(ragdollFirst ? "the body goes first" : "the stake goes first");
    EnemyCharacterBrain* enemy = DeadEnemy(Vector3(0, 0, 2));
    const Ref<dreeve::GameObject> body(enemy->gameObject());
    dreeve::GameObject* made = Spawn("Projectile_Stake", Vector3(0, 1.4f, 1));
    const Ref<dreeve::GameObject> stakeObject(made);
    StepFrames(1);
    auto* stake = made->GetComponent<StakegunProjectile>();
    stake->SetProjectileSettings(1, 4, 0);
    stake->reductionSpeedValueOverTime = 0;
    stake->existingTime = 0.5f;
    stake->collidesExistingTimeIncrease = 0;
    stake->SetTargetPosition(Vector3(0, 1.4f, 20), 0);
    const Ref<dreeve::FixedJoint> joint(stake->fixedJoints[0].Get());
    RagdollPartController* nailed =
        enemy->Ragdoll()->FindNearestBone(stake->triggerStateBehaviours[0]->transform()->Position());
    enemy->Ragdoll()->FindNearestBoneAndNailOnStakeGun(stake->triggerStateBehaviours[0]->transform()->Position(),
                                                       joint.Get());
    stake->Shot();
    StepFrames(5);
    ASSERT_EQ(joint->connectedBody(), nailed->Rigidbody());

    if (ragdollFirst) {
      enemy->Ragdoll()->DestroyRagdoll();
      EXPECT_EQ(joint->connectedBody(), nullptr) << "the removal kept the bone nailed";
      const float stakeZ = stake->transform()->Position().z;
      StepSeconds(0.3f);
      EXPECT_GT(stake->transform()->Position().z, stakeZ + 1) << "the stake flies on, holding nothing";
      EXPECT_LT(nailed->transform()->Position().y, 1.4f) << "the bone sinks with its body";
      StepSeconds(2);
      EXPECT_FALSE(body);
      EXPECT_FALSE(stakeObject);
    } else {
      auto* watcher = dreeve::GameObject::Create("Watcher")->AddComponent<JointWatcher>();
      watcher->joint = joint;
      StepSeconds(0.5f);  // the stake's life runs out
      EXPECT_TRUE(watcher->sawRelease);
      EXPECT_FALSE(watcher->heldAtRelease) << "the stake was released with the bone still nailed to it";
      EXPECT_FALSE(stakeObject);
      EXPECT_FALSE(joint);
      const Vector3 at = nailed->transform()->Position();
      StepSeconds(0.3f);
      EXPECT_LT(nailed->transform()->Position().y, at.y) << "the bone falls free";
      ASSERT_TRUE(body);
      enemy->Ragdoll()->DestroyRagdoll();
      StepSeconds(2.1f);
      EXPECT_FALSE(body);
    }
  }
}

}  // namespace
}  // namespace Combat::test
