/*
 * Tests a character assembled from real components: CharacterState takes hits, stuns and actions
 * and works through CharacterAnimator and CharacterMovement, which drive the Animator and the
 * NavMeshAgent. SetUp wires the body and counts the state's damage and death events but leaves the
 * health model unattached, so a test that needs a living character calls Initialize first. Frames
 * run only through Step: what is checked straight after a call took effect at once, the rest needs
 * time. Triggers are read back with GetBool and reset by hand where a new one must be told from an
 * old one.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "game/player/CharacterAnimator.h"
#include "game/player/CharacterMovement.h"
#include "game/player/CharacterState.h"
#include "game/player/CommonHealthBehaviour.h"
#include "game/player/EmptyCharacterState.h"
#include "tests/player/CharacterTestSupport.h"

namespace Player::test {
namespace {

using dreeve::Vector3;

// An eighth of a second is exact in binary, so frame sums carry no rounding error: 16 frames are
// exactly 2 s.
constexpr float kFrame = 0.125f;

class CharacterCoreTest : public CharacterEngineTest {
 protected:
  void SetUp() override {
    CharacterEngineTest::SetUp();
    {
      // The inner block ends the batch only after every reference between the components is set,
      // and before the listeners below are added.
      dreeve::ConstructionBatch batch;
      body = dreeve::GameObject::Create("Character");
      body->transform()->SetPosition(Vector3(-4, 0, 0));
      agent = body->AddComponent<dreeve::NavMeshAgent>();
      agent->SetAcceleration(100);  // brakes on arrival at the full speed of 10
      animator = body->AddComponent<dreeve::Animator>();
      animator->controller = controller.get();
      collider = body->AddComponent<dreeve::SphereCollider>();
      movement = body->AddComponent<CharacterMovement>();
      movement->agent = agent;
      characterAnimator = body->AddComponent<CharacterAnimator>();
      characterAnimator->movement = movement;
      characterAnimator->animator = animator;
      state = body->AddComponent<CharacterState>();
      state->animator = characterAnimator;
      state->movement = movement;
      state->targetCollider = collider;
    }
    damaged = state->OnDamaged.AddListener([this] { ++damagedCount; });
    died = state->OnDied.AddListener([this] { ++diedCount; });
    // The argument is the maximum, not the starting value: the model stays at 0 hit points until
    // something refills it.
    health = std::make_shared<CommonHealthBehaviour>(10);
    Step(kFrame);
  }
  // False means that at least one of the two is off, so tests that need both off check them one by
  // one.
  bool BodyOn() const { return collider->enabled() && agent->enabled(); }

  dreeve::GameObject* body = nullptr;
  dreeve::NavMeshAgent* agent = nullptr;
  dreeve::Animator* animator = nullptr;
  dreeve::SphereCollider* collider = nullptr;
  CharacterMovement* movement = nullptr;
  CharacterAnimator* characterAnimator = nullptr;
  CharacterState* state = nullptr;
  std::shared_ptr<CommonHealthBehaviour> health;
  // These outlive the state they listen to, because TearDown destroys the engine before the
  // fixture's members go.
  dreeve::Subscription damaged, died;
  int damagedCount = 0, diedCount = 0;
};

TEST_F(CharacterCoreTest, DeadWithoutAModelButAnEmptyStateIsAliveWithoutOne) {
  EXPECT_TRUE(state->IsDead());
  EmptyCharacterState empty;
  EXPECT_FALSE(empty.IsDead());
  EXPECT_FALSE(empty.CanStartAction());
  EXPECT_EQ(empty.Movement(), nullptr);
  // The empty state neither refills nor listens: a model at 0 hit points stays dead.
  empty.Initialize(health);
  EXPECT_EQ(health->CurrentHp(), 0);
  EXPECT_TRUE(empty.IsDead());
  empty.SetTransform(body->transform());
  EXPECT_EQ(empty.Transform(), body->transform());
}

TEST_F(CharacterCoreTest, InitializeRefillsWithoutARestoreAndADeathSwitchesTheBodyOff) {
  int restores = 0;
  auto counter = health->OnHealthReseted().Subscribe([&] { ++restores; });
  state->Initialize(health);
  state->Initialize(health);  // the same model again: listened to once
  // The reset event fires on both calls; it is only the state's own listeners that are not
  // doubled.
  EXPECT_EQ(restores, 2);
  EXPECT_FALSE(state->IsDead());
  EXPECT_EQ(state->HealthBehaviour(), health);
  animator->ResetTrigger("Die");
  // One second is well past the minimum restore delay, so a restore still waiting would have run
  // by now.
  Step(1.f);
  EXPECT_FALSE(animator->GetBool("Dead"));
  EXPECT_FALSE(animator->GetBool("Die"));  // no restore was played
  EXPECT_TRUE(BodyOn());

  state->ApplyDamage(4);
  EXPECT_EQ(health->CurrentHp(), 6);
  EXPECT_TRUE(animator->GetBool("Hit"));
  EXPECT_EQ(damagedCount, 1);
  // 10 - 4 - 6 leaves exactly 0, which already counts as dead.
  state->ApplyDamage(6);
  EXPECT_TRUE(state->IsDead());
  EXPECT_EQ(diedCount, 1);  // once, however often the model was initialised
  EXPECT_TRUE(animator->GetBool("Die"));
  EXPECT_TRUE(animator->GetBool("Dead"));
  EXPECT_FALSE(collider->enabled());
  EXPECT_FALSE(agent->enabled());

  // A hit on the dead: "Hit" and OnDamaged, nothing else.
  animator->ResetTrigger("Hit");
  state->ApplyDamage(3);
  EXPECT_TRUE(animator->GetBool("Hit"));
  // The hits of 4, 6 and 3 all count, the lethal one and the one on the dead included.
  EXPECT_EQ(damagedCount, 3);
  EXPECT_EQ(diedCount, 1);
  EXPECT_EQ(health->CurrentHp(), 0);
}

TEST_F(CharacterCoreTest, ACharacterWithoutHitPointsIsDead) {
  // Initialize refills to the maximum, and with a maximum of 0 that still leaves the character
  // dead.
  state->Initialize(std::make_shared<CommonHealthBehaviour>(0));
  EXPECT_TRUE(state->IsDead());
}

TEST_F(CharacterCoreTest, AnEarlierModelKeepsItsListenersAfterAnotherIsAttached) {
  auto first = health;
  auto second = std::make_shared<CommonHealthBehaviour>(10);
  state->Initialize(first);
  state->Initialize(second);
  EXPECT_EQ(state->HealthBehaviour(), second);
  Step(1.f);

  // The first model is no longer the state's, but its death still reaches the state.
  first->Damage(10);
  EXPECT_EQ(diedCount, 1);
  EXPECT_FALSE(state->IsDead()) << "the state's own model is full";
  EXPECT_FALSE(collider->enabled());
  second->Damage(10);
  EXPECT_EQ(diedCount, 2);

  // Once the state is gone, neither model reaches it.
  dreeve::DestroyImmediate(body);
  // Refilled first, because a hit on a model already at 0 raises no death and the check would then
  // prove nothing.
  first->ReinitHp();
  first->Damage(10);
  second->ReinitHp();
  second->Damage(10);
  EXPECT_EQ(diedCount, 2);
}

TEST_F(CharacterCoreTest, RestoreWaitsAtLeastTheMinimumDelayThenSwitchesTheBodyOn) {
  state->Initialize(health);
  state->ApplyDamage(10);
  // Clears the trigger left by the death; a restore sets "Die" as well, and the check below must
  // see that one.
  animator->ResetTrigger("Die");
  state->RestoreHp();
  // The hit points return at once; only the body waits for the delay.
  EXPECT_FALSE(state->IsDead());
  EXPECT_TRUE(animator->GetBool("Die"));
  EXPECT_FALSE(animator->GetBool("Dead"));
  // RestoreHp raises a shorter delay to the minimum and leaves the raised value in the field.
  EXPECT_FLOAT_EQ(state->restoreDelay, CharacterState::MINIMUM_RESTORE_DELAY);
  // Two frames are too short for the minimum delay; the third brings the time to 0.375 s and
  // covers it.
  Step(kFrame, 2);  // 0.25 s
  EXPECT_FALSE(BodyOn());
  Step(kFrame);
  EXPECT_TRUE(BodyOn());
}

TEST_F(CharacterCoreTest, ADeathDuringTheRestoreDelayKeepsTheBodyOff) {
  state->restoreDelay = 1;
  state->Initialize(health);
  state->ApplyDamage(10);
  state->RestoreHp();
  Step(kFrame, 2);
  state->ApplyDamage(10);
  EXPECT_EQ(diedCount, 2);
  // With the 2 frames before the second death this makes 14 frames, or 1.75 s, so the 1 s delay
  // has run out and its end must not revive the body.
  Step(kFrame, 12);
  EXPECT_TRUE(state->IsDead());
  EXPECT_FALSE(collider->enabled());
  EXPECT_FALSE(agent->enabled());
}

TEST_F(CharacterCoreTest, StunStopsTheAgentUntilItsTimeRunsOut) {
  state->Initialize(health);
  struct Case {
    float second;  // a second SetStun during a 2-second one
    int framesStunned;
  };
  // A positive second stun replaces the time left, even with a shorter one: 0.5 s gives 4 frames
  // and 3 s gives 24. Zero or less is ignored, so the first 2 s stand as 16 frames.
  const Case cases[] = {{0.f, 16}, {-1.f, 16}, {0.5f, 4}, {3.f, 24}};
  for (const Case& c : cases) {
    state->SetStun(2);
    state->SetStun(c.second);
    EXPECT_TRUE(agent->isStopped());
    // Stops one frame short of the expected end, so that the single Step below pins down the exact
    // frame.
    Step(kFrame, c.framesStunned - 1);
    EXPECT_TRUE(state->IsStunned()) << c.second;
    EXPECT_TRUE(agent->isStopped()) << c.second;
    Step(kFrame);
    EXPECT_FALSE(state->IsStunned()) << c.second;
    EXPECT_FALSE(agent->isStopped()) << c.second;
  }
  // A stun that ends while the character is dead resumes nothing.
  state->SetStun(0.5f);
  state->ApplyDamage(10);
  // The stun ends after 4 frames; the 2 extra ones would show a late resume.
  Step(kFrame, 6);
  EXPECT_FALSE(state->IsStunned());
  EXPECT_TRUE(agent->isStopped());
}

TEST_F(CharacterCoreTest, MoveToPointWalksToAMeshPointNearTheTargetOnly) {
  state->Initialize(health);
  movement->MoveToPoint(Vector3(40, 0, 0));  // more than 5 from the mesh
  EXPECT_FALSE(movement->MoveToDestination());
  Step(kFrame);
  EXPECT_FALSE(agent->hasPath());

  // The point is 2 above the floor, within the search range of 5, so the walk goes to the mesh
  // below it.
  movement->MoveToPoint(Vector3(4, 2, 0));
  EXPECT_TRUE(movement->MoveToDestination());
  // The way is 8 long and the speed 10, so 0.5 s covers at most 5 and the agent is still walking;
  // the 16 further frames are ample to arrive.
  Step(kFrame, 4);
  EXPECT_TRUE(movement->IsMoving());
  EXPECT_GT(movement->RemainingDistance(), 0.1f);
  Step(kFrame, 16);
  EXPECT_FALSE(movement->MoveToDestination());
  EXPECT_NEAR(body->transform()->Position().x, 4.f, 0.15f);
}

TEST_F(CharacterCoreTest, WalkingDrivesTheDampedSpeedAndTheLayerWeight) {
  state->Initialize(health);
  movement->MoveTowards(Vector3(0, 0, -1));
  EXPECT_NEAR(dreeve::Math::Dot(body->transform()->Forward(), Vector3(0, 0, -1)), 1.f, 1e-4f);
  EXPECT_NEAR(movement->ClampMovementSpeed(), 1.f, 1e-4f);
  // One update moves the damped value only part of the way to 1, while the layer weight follows at
  // once.
  characterAnimator->UpdateMovement();
  const float damped = animator->GetFloat("ClampMoveSpeed");
  EXPECT_GT(damped, 0.f);
  EXPECT_LT(damped, 1.f);
  EXPECT_NEAR(animator->GetLayerWeight(1), 1.f, 1e-4f);
  for (int i = 0; i < 8; ++i) {
    movement->MoveTowards(Vector3(0, 0, -1));
    Step(kFrame);
  }
  EXPECT_NEAR(animator->GetFloat("ClampMoveSpeed"), 1.f, 0.1f);
  EXPECT_LT(body->transform()->Position().z, -5.f);
}

TEST_F(CharacterCoreTest, PushMovesTheAgentForItsDurationAndADisabledAgentStopsIt) {
  state->Initialize(health);
  movement->pushingDuration = 0.5f;
  movement->pushingPower = 4;
  const float startX = body->transform()->Position().x;
  movement->PushTowards(Vector3(1, 0, 0));
  // Six frames run 2 past the 0.5 s push, so a push that went on too long would exceed the 2
  // units.
  Step(kFrame, 6);
  EXPECT_NEAR(body->transform()->Position().x - startX, 2.f, 0.05f);  // 4 steps of 0.5
  EXPECT_LE(movement->pushingTimer, 0.f);

  // A push of 10 s cannot run out within the 4 frames below, so standing still must come from the
  // disabled agent.
  movement->pushingDuration = 10;
  movement->PushTowards(Vector3(-1, 0, 0));
  movement->SetMovementEnable(false);
  const float stoppedX = body->transform()->Position().x;
  Step(kFrame, 4);
  EXPECT_FLOAT_EQ(body->transform()->Position().x, stoppedX);
}

TEST_F(CharacterCoreTest, NoNewActionFromAMiningStartUntilTheSwingEnds) {
  state->Initialize(health);
  EXPECT_TRUE(state->CanStartAction());
  state->StartMining(3);
  // Blocked before any frame has run, so a second action in the same frame is refused too.
  EXPECT_FALSE(state->CanStartAction());
  EXPECT_TRUE(characterAnimator->InteractionInProgress());
  Step(kFrame, 2);
  EXPECT_FALSE(state->CanStartAction());
  Step(kFrame, 4);  // the swing clip's end calls StopMining
  EXPECT_TRUE(state->CanStartAction());
  EXPECT_EQ(animator->GetInteger("MiningId"), 0);

  state->SetAttack(true);
  EXPECT_TRUE(characterAnimator->AttackInProgress());
  state->SetAttack(false);
  EXPECT_FALSE(characterAnimator->AttackInProgress());
}

}  // namespace
}  // namespace Player::test
