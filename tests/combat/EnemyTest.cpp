// The bundled enemy on real physics and navigation: its start, its graph (idle, attack, dead),
// its melee, its death into a ragdoll and its removal; the target selector, the spawner, the
// decoy and the idle loop each enemy holds for itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/AttackState.h"
#include "game/combat/EnemyDecoy.h"
#include "game/combat/EnemySpawner.h"
#include "game/combat/EnemyToolDamageComponent.h"
#include "game/combat/IdleState.h"
#include "game/combat/RagdollController.h"
#include "game/combat/TargetSelectorForEnemy.h"
#include "game/fsm/components/FsmRunner.h"
#include "game/fsm/components/FsmStarter.h"
#include "game/player/CharacterMovement.h"
#include "tests/combat/CombatTestSupport.h"

namespace Combat::test {
namespace {

using TolvarGames::Velmora::Core::Components::FsmRunner;
using TolvarGames::Velmora::Core::Components::FsmStarter;

// Puts bundled enemies on the walkable floor, advances time in frames of 0.02 s and checks how the
// parts of an enemy act together: state machine, target selector, weapon, ragdoll and idle loop.
// The catalog is already open when a test body begins, so a test starts by spawning. Spawning
// injects the enemy, which starts a first machine; the first frame replaces that machine, so a
// test that edits the running state steps one frame before it fetches it. Timed tests check just
// before and just after an expected event, which pins its moment from both sides.
class EnemyTest : public CombatTest {
 protected:
  void SetUp() override {
    // The base has to run first, because it makes the copy of the content folder from which Open
    // reads the catalog.
    CombatTest::SetUp();
    Open();
  }
  // Yields an empty string when there is no runner or no current state, so a comparison fails with
  // a readable value instead of going through a null pointer.
  static std::string StateName(EnemyCharacterBrain* enemy) {
    auto* runner = enemy->GetComponent<FsmRunner>();
    return runner != nullptr && runner->CurrentState() != nullptr ? runner->CurrentState()->Name() : "";
  }
  static bool Attacking(EnemyCharacterBrain* enemy) {
    return enemy->GetComponent<dreeve::Animator>()->GetBool("IsAttacking");
  }
  // Keeps the order of ragdollParts. The death test depends on that order when it follows element
  // 2 through the fall.
  static std::vector<dreeve::Rigidbody*> Bones(EnemyCharacterBrain* enemy) {
    std::vector<dreeve::Rigidbody*> bones;
    for (const auto& part : enemy->Ragdoll()->ragdollParts) bones.push_back(part->Rigidbody());
    return bones;
  }
  // Counts over the whole audio system and not per enemy, so three living enemies give 3.
  std::size_t LoopsPlaying() { return engine->System<dreeve::AudioSystem>().LiveLoopCount(); }
};

TEST_F(EnemyTest, AStartedEnemyRunsItsRootStateWithItsRagdollOffItsWeaponArmedAndItsLoopPlaying) {
  // No frame runs between the spawn and the checks down to the next StepFrames, so they show what
  // injection alone has set up.
  EnemyCharacterBrain* enemy = SpawnEnemy(Vector3(0, 0, 0));
  ASSERT_NE(enemy, nullptr);
  EXPECT_EQ(StateName(enemy), "Enemy_Idle") << "the brain's injection started the machine at once";
  EXPECT_FALSE(enemy->State()->IsDead());
  EXPECT_EQ(enemy->HealthBehaviour()->CurrentHp(), 25);
  // Physics does not move a kinematic body, so a ragdoll that is off has kinematic bones and
  // leaves the pose to the animator.
  for (dreeve::Rigidbody* bone : Bones(enemy)) EXPECT_TRUE(bone->isKinematic());
  EXPECT_TRUE(enemy->GetComponent<dreeve::Animator>()->enabled());
  EXPECT_EQ(enemy->damageComponent->Damage, enemy->DamageValue);
  EXPECT_TRUE(enemy->IdleLoopPlaying());
  EXPECT_EQ(LoopsPlaying(), 1u);
  EXPECT_EQ(Record().EnemiesAlive(), 1);
  // The starter's auto-start builds the machine a second time at its first frame: the first goes.
  const Ref<TolvarGames::Velmora::Core::Implementation::StateAsset> firstRoot = enemy->fsmStarter->rootState;
  // The handle must be taken before this step. A Ref tests false once its object is destroyed,
  // which is how the replacement of the first root state becomes visible.
  StepFrames(1);
  EXPECT_FALSE(firstRoot);
  EXPECT_EQ(StateName(enemy), "Enemy_Idle");
}

TEST_F(EnemyTest, AnEnemyChasesItsTargetHitsItWithEachSwingAndTurnsBackToIdleWhenItIsGone) {
  // Five units is well beyond the weapon's reach, so the enemy has to walk before it can swing and
  // the attack state is seen first without an attack.
  TargetForEnemyComponent* target = MakeTarget(Vector3(5, 0, 0));
  EnemyCharacterBrain* enemy = SpawnEnemy(Vector3(0, 0, 0));
  StepFrames(2);
  ASSERT_TRUE(enemy->HasTarget()) << "the first search comes at the first frame with game time";
  EXPECT_EQ(enemy->CurrentTarget(), target);
  EXPECT_EQ(StateName(enemy), "Enemy_Attack");
  EXPECT_FALSE(Attacking(enemy));

  // It walks up to the target, stops within its attack range and swings: each swing scales the
  // weapon bone up once, and the target loses the melee damage per swing.
  StepSeconds(3);
  EXPECT_TRUE(Attacking(enemy));
  EXPECT_LT(dreeve::Math::Distance(enemy->transform()->Position(), target->Position()), 1.6f);
  // The number of swings so far is not fixed, so the loss is measured from this reading over a
  // window of its own and not from the full 100.
  const int hp = target->HealthBehaviour()->CurrentHp();
  EXPECT_LT(hp, 100);
  StepSeconds(2);
  const int lost = hp - target->HealthBehaviour()->CurrentHp();
  // A remainder of 0 means that only whole hits landed. Together with the two bounds below, the
  // loss can only be one or two times DamageValue.
  EXPECT_EQ(lost % enemy->DamageValue, 0);
  EXPECT_GE(lost, enemy->DamageValue) << "two more swings took nothing";
  EXPECT_LE(lost, 2 * enemy->DamageValue) << "a swing hit more than once";
  EXPECT_EQ(Record().PlayerHits(), 0) << "a hit on a turret counted as one the player took";

  // A target that is destroyed (a restart destroys the player) is passed over: back to idle.
  dreeve::Destroy(target->gameObject());
  StepFrames(3);
  EXPECT_FALSE(enemy->HasTarget());
  EXPECT_EQ(StateName(enemy), "Enemy_Idle");
}

TEST_F(EnemyTest, TheSelectorSortsByDistanceAndPassesOverAnUnselectableTargetWithoutANewSearch) {
  TargetForEnemyComponent* far = MakeTarget(Vector3(4, 0, 0), 100, "Far");
  TargetForEnemyComponent* near = MakeTarget(Vector3(0, 0, 2), 100, "Near");
  EnemyCharacterBrain* enemy = SpawnEnemy(Vector3(0, 0, 0));
  // With the machine off the enemy stays at the origin, so the distances remain 4 and 2 and the
  // order of the targets cannot change through movement.
  enemy->GetComponent<FsmRunner>()->SetEnabled(false);  // the selector alone
  StepFrames(2);
  TargetSelectorForEnemy* selector = enemy->TargetSelector.Get();
  ASSERT_EQ(selector->Targets().size(), 2u);
  EXPECT_EQ(enemy->CurrentTarget(), near);
  // The time of the last search is the evidence here: if it is unchanged after the nearer target
  // dies, the switch to the farther one came from the list already held.
  const float searched = selector->LastIterationTime();
  near->HealthBehaviour()->Damage(1000);
  EXPECT_EQ(enemy->CurrentTarget(), far);
  EXPECT_EQ(selector->LastIterationTime(), searched);
  // The next search comes 0.8 to 1.2 times the base interval later.
  StepSeconds(0.75f);
  EXPECT_EQ(selector->LastIterationTime(), searched);
  StepSeconds(0.5f);
  EXPECT_GT(selector->LastIterationTime(), searched + 0.79f);
  EXPECT_EQ(selector->Targets().size(), 1u) << "the dead target is no longer listed";
}

TEST_F(EnemyTest, AnEnemyAttacksOnlyStrictlyWithinItsRangeAndAStunnedOneNeitherMovesNorAttacks) {
  EnemyCharacterBrain* enemy = SpawnEnemy(Vector3(0, 0, 0));
  StepFrames(1);
  // Targets are placed at this height, so the distance to the fighter is the offset along x alone.
  const float y = enemy->transform()->Position().y;
  // The range is read from the state asset itself, so the cases stay on both sides of the limit
  // when the content changes its value.
  auto* attack = dynamic_cast<AttackState*>(
      catalog->LoadAsset<TolvarGames::Velmora::Core::Implementation::StateAsset>("Enemy_Attack"));
  ASSERT_NE(attack, nullptr);
  struct Case {
    const char* name;
    float distance;
    bool stunned;
    bool attacks;
  };
  for (const Case& c : {Case{"at the range", attack->attackRange, false, false},
                        Case{"within it", attack->attackRange - 0.05f, false, true},
                        Case{"within it, stunned", attack->attackRange - 0.05f, true, false}}) {
    SCOPED_TRACE(c.name);
    EnemyCharacterBrain* fighter = SpawnEnemy(Vector3(-10, 0, -10));
    StepFrames(1);
    // The position is read after the first frame and not taken from the spawn point, because the
    // case at the exact range has no tolerance for a small shift.
    const Vector3 from = fighter->transform()->Position();
    TargetForEnemyComponent* target = MakeTarget(Vector3(from.x + c.distance, y, from.z));
    // The target fills its hit points at its first frame, so that frame has to pass before the
    // search below.
    StepFrames(1);
    // The fighter's own first search ran before the target existed, and the next would come only
    // after the random interval. Searching by hand makes the target known now.
    fighter->TargetSelector->CastAndSort();
    if (c.stunned) fighter->State()->SetStun(5);
    StepFrames(2);  // into the attack state, then its first tick
    ASSERT_EQ(StateName(fighter), "Enemy_Attack");
    EXPECT_EQ(Attacking(fighter), c.attacks);
    auto* agent = fighter->GetComponent<dreeve::NavMeshAgent>();
    // Chasing means having a path and not being stopped. That is expected in the first case only:
    // the second attacks instead and the third is held by its stun.
    EXPECT_EQ(agent->hasPath() && !agent->isStopped(), !c.attacks && !c.stunned) << "chases only when out of range";
    // Both go at once, so the next case starts without an old target that its fighter could pick.
    dreeve::DestroyImmediate(fighter->gameObject());
    dreeve::DestroyImmediate(target->gameObject());
  }
}

TEST_F(EnemyTest, AKilledEnemyFallsAsARagdollAndSinksAwayAfterItsLifetime) {
  EnemyCharacterBrain* enemy = SpawnEnemy(Vector3(2, 0, 2));
  StepFrames(5);
  // The raw pointer cannot tell whether the enemy still exists after its removal; the Ref can, and
  // it is checked before each later use of the pointer.
  const Ref<EnemyCharacterBrain> handle(enemy);
  // Everything checked up to the next step happens inside this call: the loop, the record, the
  // animator, the bones and the collider. Only the state machine needs a frame to reach its dead
  // state.
  enemy->State()->ApplyDamage(1000);
  EXPECT_TRUE(enemy->State()->IsDead());
  EXPECT_FALSE(enemy->IdleLoopPlaying());
  EXPECT_EQ(LoopsPlaying(), 0u);
  EXPECT_EQ(Record().Kills(), 1);
  EXPECT_FALSE(enemy->GetComponent<dreeve::Animator>()->enabled()) << "the animator stops with the ragdoll";
  for (dreeve::Rigidbody* bone : Bones(enemy)) EXPECT_FALSE(bone->isKinematic());
  EXPECT_FALSE(enemy->state->targetCollider->enabled());
  StepFrames(1);
  EXPECT_EQ(StateName(enemy), "Enemy_Dead");

  // The body falls; the ragdoll stays for its lifetime, then sinks 10 units within 2 seconds.
  const float headBefore = Bones(enemy)[2]->transform()->Position().y;
  // Counted from here, the checks fall at about 0.1 s before the lifetime ends, 0.1 s after it,
  // then 2.0 s and 2.2 s after it. The sinking takes 2 s and starts just after the lifetime, so
  // the object still exists at the third check and is gone at the fourth.
  StepSeconds(enemy->RagdollLifetime - 0.1f);
  ASSERT_TRUE(handle);
  EXPECT_LT(Bones(enemy)[2]->transform()->Position().y, headBefore - 0.3f) << "the body did not fall";
  EXPECT_FALSE(enemy->Ragdoll()->Removing());
  StepSeconds(0.2f);
  ASSERT_TRUE(enemy->Ragdoll()->Removing());
  // The bones become kinematic again, so gravity and contacts no longer act on them while the body
  // is moved down.
  for (dreeve::Rigidbody* bone : Bones(enemy)) EXPECT_TRUE(bone->isKinematic());
  StepSeconds(1.9f);
  ASSERT_TRUE(handle);
  StepSeconds(0.2f);
  EXPECT_FALSE(handle) << "the removal destroys the enemy's object";
}

// Enemies sharing one idle sound each hold their own loop: every death stops its own enemy's
// loop, and none plays on for ever.
TEST_F(EnemyTest, EnemiesSharingAnIdleSoundEachStopTheirOwnLoopAtDeath) {
  std::vector<EnemyCharacterBrain*> enemies;
  std::vector<Ref<dreeve::AudioSource>> loops;  // the source each enemy's loop plays on
  for (int i = 0; i < 3; ++i) {
    // Comparing the live loops before and after each spawn finds the source that belongs to this
    // enemy, so loops[i] and enemies[i] describe the same one.
    const std::vector<dreeve::AudioSource*> before = engine->System<dreeve::AudioSystem>().LiveLoops();
    enemies.push_back(SpawnEnemy(Vector3(-6 + 6.f * i, 0, 6)));
    for (dreeve::AudioSource* source : engine->System<dreeve::AudioSystem>().LiveLoops())
      if (std::find(before.begin(), before.end(), source) == before.end()) loops.emplace_back(source);
  }
  ASSERT_EQ(loops.size(), 3u);
  StepFrames(1);
  ASSERT_EQ(LoopsPlaying(), 3u);
  // The oldest dies first: a loop tracked by its key alone would stop the newest enemy's loop.
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    enemies[i]->State()->ApplyDamage(1000);
    StepFrames(1);
    // One loop ends per death: 2 remain after the first, then 1, then 0.
    EXPECT_EQ(LoopsPlaying(), 2 - i);
    for (std::size_t j = 0; j < 3; ++j) {
      // Enemies up to index i are dead and silent, later ones still play. With i = 0 that is false
      // for enemy 0 and true for 1 and 2, which a plain count could not tell apart.
      EXPECT_EQ(enemies[j]->IdleLoopPlaying(), j > i);
      EXPECT_EQ(loops[j]->isPlaying(), j > i) << "enemy " << j << "'s loop";
    }
  }
  EXPECT_EQ(Audio().HeldLoopCount(), 0u);
}

TEST_F(EnemyTest, AnEnemyWithABrokenGraphLogsItOnceAndStillFinishesItsStart) {
  dreeve::LogCapture log;
  // Instantiate is called directly instead of Spawn, because Spawn injects at once and the machine
  // would then be built before the graph is altered.
  dreeve::GameObject* made = catalog->Instantiate("Enemy", Vector3(0, 0, 0), dreeve::Math::Identity());
  auto* enemy = made->GetComponent<EnemyCharacterBrain>();
  // Made broken after its load (content refuses it at load): a transition of the reachable dead
  // state without a target.
  auto* broken = catalog->LoadAsset<TolvarGames::Velmora::Core::Implementation::StateAsset>("Enemy_Dead");
  // A default-made transition has no target state. The log names it as transition 0, so the list
  // was empty before.
  broken->transitions.emplace_back();
  container->InjectInjectables(*made);
  StepFrames(1);  // the auto-start tries once more
  // The graph is tried at injection and again at the first frame, yet a single error is expected
  // for the two attempts.
  EXPECT_EQ(log.Count(dreeve::LogLevel::Error, "transition 0 of state 'Enemy_Dead' has no target state"), 1);
  EXPECT_EQ(made->GetComponent<FsmRunner>()->Machine(), nullptr);
  for (dreeve::Rigidbody* bone : Bones(enemy)) EXPECT_TRUE(bone->isKinematic()) << "the ragdoll was not switched off";
  EXPECT_EQ(enemy->damageComponent->Damage, enemy->DamageValue) << "the melee damage was not set";
  EXPECT_TRUE(enemy->IdleLoopPlaying());
  // The catalog's loaded asset was edited, not a copy made here. Clearing the list puts it back as
  // it was, since it held only the added transition.
  broken->transitions.clear();
}

TEST_F(EnemyTest, TheMeleeColliderIsLiveExactlyWhileTheWeaponBoneIsScaledUp) {
  EnemyCharacterBrain* enemy = SpawnEnemy(Vector3(0, 0, 0));
  enemy->GetComponent<dreeve::Animator>()->SetEnabled(false);  // the bone is set by hand
  EnemyToolDamageComponent* melee = enemy->damageComponent.Get();
  struct Case {
    float scale;
    bool live;
  };
  // The cases run in order on one enemy: 0.09 and 0.1 enclose the inclusive threshold, 1 shows
  // that the collider stays on, and 0 shows that it goes off again.
  for (const Case& c : {Case{0.09f, false}, Case{0.1f, true}, Case{1, true}, Case{0, false}}) {
    melee->targetBoneTransform->SetLocalScale(Vector3(c.scale, 1, 1));
    StepFrames(1);
    EXPECT_EQ(melee->targetCollider->enabled(), c.live) << c.scale;
  }
}

TEST_F(EnemyTest, AnIdleEnemyWaitsItsTimerThenWandersAroundItsHomeAndWaitsAgainOnArrival) {
  EnemyCharacterBrain* enemy = SpawnEnemy(Vector3(0, 0, 0));
  StepFrames(1);  // the machine the auto-start built at the first frame runs from now on
  // Fetched after the first frame on purpose: a state taken earlier would belong to the machine
  // that this frame destroyed, and the timer set on it would have no effect.
  auto* idle = dynamic_cast<IdleState*>(enemy->GetComponent<FsmRunner>()->CurrentState());
  ASSERT_NE(idle, nullptr);
  idle->idleTimer = 3;
  auto* movement = enemy->GetComponent<Player::CharacterMovement>();
  // 144 frames, and with the frame already run about 2.9 s of waiting. The 10 frames that follow
  // carry it past 3 s.
  StepSeconds(2.88f);
  EXPECT_FALSE(movement->MoveToDestination()) << "it walked before its 3 s were up";
  StepSeconds(0.2f);
  EXPECT_TRUE(movement->MoveToDestination());
  const Vector3 goal = enemy->GetComponent<dreeve::NavMeshAgent>()->destination();
  const Vector3 home = enemy->GetComponent<EnemyDataComponent>()->SpawnerPosition;
  // Height is left out on both sides, since the range limits how far the goal lies across the
  // floor. The extra 0.01 allows for rounding.
  EXPECT_LE(dreeve::Math::Distance(Vector3(goal.x, 0, goal.z), Vector3(home.x, 0, home.z)),
            enemy->GetComponent<EnemyDataComponent>()->IdleWalkingRange + 0.01f);
  StepSeconds(6);
  // The first wait had run to its full 3 s, so an elapsed time below that can only come from a
  // timer that was set back.
  EXPECT_LT(idle->IdleTimerElapsed(), idle->idleTimer) << "on arrival a new wait began";
}

TEST_F(EnemyTest, WhileADecoyExistsEnemiesWalkToItEvenStunnedInIdleAndTheNewestDecoyWins) {
  EnemyCharacterBrain* enemy = SpawnEnemy(Vector3(0, 0, 0));
  StepFrames(1);
  dreeve::GameObject* first = dreeve::GameObject::Create("First");
  first->transform()->SetPosition(Vector3(6, 0, 0));
  auto* firstDecoy = first->AddComponent<EnemyDecoy>();
  EXPECT_EQ(EnemyDecoy::I(), firstDecoy);
  // Ten seconds outlasts the whole test, so the enemy is stunned at every destination check.
  enemy->State()->SetStun(10);
  StepFrames(2);
  auto* agent = enemy->GetComponent<dreeve::NavMeshAgent>();
  EXPECT_NEAR(agent->destination().x, 6, 0.3f);

  dreeve::GameObject* second = dreeve::GameObject::Create("Second");
  second->transform()->SetPosition(Vector3(-6, 0, 0));
  auto* secondDecoy = second->AddComponent<EnemyDecoy>();
  EXPECT_EQ(EnemyDecoy::I(), secondDecoy);
  EXPECT_FALSE(firstDecoy->enabled()) << "enabling a decoy disables the one before";
  StepFrames(1);
  EXPECT_NEAR(agent->destination().x, -6, 0.3f);
  secondDecoy->SetEnabled(false);
  // Disabling the current decoy leaves none; the earlier one is not brought back.
  EXPECT_EQ(EnemyDecoy::I(), nullptr) << "the first stays disabled";
}

TEST_F(EnemyTest, ASpawnerWithPrewarmSpawnsAtOnceThenEveryIntervalUpToItsCap) {
  struct Case {
    int totalAmount;
    std::size_t spawnsIn16s;
  };
  // A total of 0 means no cap. In 800 frames spawns fall near frames 1, 252, 503 and 754, so the
  // uncapped spawner makes 4 and the capped one stops at 3.
  for (const Case& c : {Case{3, 3}, Case{0, 4}}) {
    SCOPED_TRACE(c.totalAmount);
    dreeve::GameObject* go = dreeve::GameObject::Create("Spawner");
    go->transform()->SetPosition(Vector3(0, 0, 5));
    auto* spawner = go->AddComponent<EnemySpawner>();
    spawner->enemyCharacterBrain = dreeve::AssetReference("Enemy");
    spawner->prewarm = true;
    spawner->timeToSpawn = 5;
    spawner->totalAmount = c.totalAmount;
    StepFrames(3);
    EXPECT_EQ(spawner->CurrentAmount(), 0) << "nothing before its injection";
    container->Inject(*spawner);
    std::vector<int> spawnFrames;
    for (int frame = 1; frame <= 800; ++frame) {
      // The count is compared around a single frame, which gives the exact frame of each spawn and
      // not just the total.
      const int before = spawner->CurrentAmount();
      StepFrames(1);
      if (spawner->CurrentAmount() > before) spawnFrames.push_back(frame);
    }
    ASSERT_EQ(spawnFrames.size(), c.spawnsIn16s);
    EXPECT_EQ(spawnFrames[0], 1) << "prewarm spawns in the first frame";
    // Every 5 s counted down after the spawn's own frame: 250 frames of 0.02 s and the reset frame
    // (a rounding of the count may add one more).
    for (std::size_t i = 1; i < spawnFrames.size(); ++i) {
      EXPECT_GE(spawnFrames[i] - spawnFrames[i - 1], 251) << i;
      EXPECT_LE(spawnFrames[i] - spawnFrames[i - 1], 252) << i;
    }
    // The spawner goes before the next case, so it cannot add enemies there. The enemies it made
    // remain, but each spawner has its own count.
    dreeve::DestroyImmediate(go);
  }
}

}  // namespace
}  // namespace Combat::test
