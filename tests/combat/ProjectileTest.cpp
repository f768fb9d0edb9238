// The three projectile kinds of the bundled weapons on real physics: flight, hits, obstacles,
// lifetimes and releases; the stake's nailing, slowing and pusher; the grenade's arc and blast.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/ExplosionObject.h"
#include "game/combat/GrenadeProjectile.h"
#include "game/combat/Projectile.h"
#include "game/combat/RagdollController.h"
#include "game/combat/StakegunProjectile.h"
#include "game/combat/StakegunPusher.h"
#include "game/fsm/components/FsmRunner.h"
#include "game/player/CharacterState.h"
#include "tests/combat/CombatTestSupport.h"

namespace Combat::test {
namespace {

// Fires the bundled projectiles at still enemies and walls and checks position, damage, stun and
// release after a counted number of physics steps. Fire does what a weapon does in order:
// settings, aim, shot; it returns before the first moving step, so a test can still change the
// projectile's fields. StillEnemy gives targets that stay where they are put, which lets the
// expected contact be worked out from speed times 0.02 s. Releases are watched through a Ref, and
// hits and kills are read from the combat record, which adds up over a whole test.
class ProjectileTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    // A blast effect whose template cannot be made, and a grenade naming it.
    AddEntry("BrokenEffect", "template", "templates/test/BrokenEffect.json",
             R"({"name": "BrokenEffect", "components": [{"type": "NoSuchComponent"}]})");
    // Has to come after AddEntry: the added entries are written into the catalog file here, just
    // before it is read.
    Open();
  }

  /// A bundled enemy standing still at `at` (no machine, no agent), with `hp` hit points.
  EnemyCharacterBrain* StillEnemy(Vector3 at, int hp = 25) {
    EnemyCharacterBrain* enemy = SpawnEnemy(at);
    // Without its machine the enemy neither chases nor attacks, and without its agent nothing
    // holds or pulls it to the navigation mesh.
    enemy->GetComponent<TolvarGames::Velmora::Core::Components::FsmRunner>()->SetEnabled(false);
    enemy->GetComponent<dreeve::NavMeshAgent>()->SetEnabled(false);
    // Set again once the agent is off, so the enemy stands exactly at the requested place whatever
    // the spawn did to its position.
    enemy->transform()->SetPosition(at);
    // Hit points can only be lowered here. From 25, a request for 5 deals 20 damage; a request at
    // or above the current value changes nothing.
    const int lose = enemy->HealthBehaviour()->CurrentHp() - hp;
    if (lose > 0) enemy->HealthBehaviour()->Damage(lose);
    return enemy;
  }
  static int Hp(EnemyCharacterBrain* enemy) { return enemy->HealthBehaviour()->CurrentHp(); }

  /// A projectile of `key` at `at` facing +z, set up as a weapon would, aimed at `target`, fired
  /// once it has started (a new component's physics steps begin in its second frame).
  template <class T>
  T* Fire(const std::string& key, Vector3 at, Vector3 target, int damage, float speed, float stun = 0) {
    dreeve::GameObject* made = Spawn(key, at);
    StepFrames(1);
    T* projectile = made->GetComponent<T>();
    projectile->SetProjectileSettings(damage, speed, stun);
    // Removes the random spread before the aim is taken, so the flight is straight and repeatable.
    // Types not derived from Projectile skip the line at compile time and need no such member.
    if constexpr (std::is_base_of_v<Projectile, T>) projectile->randomDirectionAngleHorizontal = 0;
    // The second argument is the projectile's own height, which keeps a straight shot level.
    projectile->SetTargetPosition(target, at.y);
    projectile->Shot();
    return projectile;
  }
  // Counts by clip name in the audio system's list of plays, so it covers the whole test and not
  // only the last frame.
  int Plays(const std::string& clip) {
    const std::vector<dreeve::AudioPlay> plays = engine->System<dreeve::AudioSystem>().Plays();
    return static_cast<int>(std::count_if(plays.begin(), plays.end(), [&](const auto& p) { return p.clip == clip; }));
  }
};

TEST_F(ProjectileTest, AStraightProjectileStoppedByAWallSitsOneUnitBackAndLivesItsLengthenedLife) {
  // The relay (radius 0.25) first reaches the wall's face at z = 5.1 in the 25th step (0.5 s).
  MakeWall(Vector3(0, 1, 5.6f), Vector3(4, 3, 1));
  auto* projectile = Fire<Projectile>("Projectile_Simple", Vector3(0, 1, 0), Vector3(0, 1, 10), 10, 10);
  // The life is set after the shot and before any further frame, so all of the 2 s are still left
  // when the flight begins.
  projectile->existingTime = 2;
  projectile->collidesExistingTimeIncrease = 2;
  const Ref<Projectile> handle(projectile);
  // At 0.2 units per step the centre is at 4.8 after 24 steps and the relay reaches 5.05, just
  // short of the face. The next step brings it to 5.25 and makes the contact.
  StepFrames(24);
  EXPECT_TRUE(projectile->Moving());
  StepFrames(1);
  ASSERT_TRUE(handle);
  EXPECT_FALSE(projectile->Moving());
  EXPECT_NEAR(projectile->transform()->Position().z, 4.f, 1e-4f) << "1 unit back from 5.0";
  EXPECT_NEAR(projectile->existingTime, 3.5f, 1e-4f) << "2 - 0.5 + 2";
  EXPECT_EQ(Plays("Clip_ProjectileHitProps"), 1);
  // 173 frames use up 3.46 of the remaining 3.5 s. The 4 frames that follow bring the total to
  // 3.54 s, so the release must fall among them.
  StepSeconds(3.46f);
  EXPECT_TRUE(handle);
  EXPECT_NEAR(projectile->transform()->Position().z, 4.f, 1e-4f) << "a stopped projectile stays";
  StepFrames(4);
  EXPECT_FALSE(handle) << "released when its life ran out, 3.5 s after the contact";
}

TEST_F(ProjectileTest, ALoadedProjectileIgnoresWhatTouchesItUntilItsShot) {
  // Loaded in a hand inside a body, as the player's projectiles are: that body never counts.
  EnemyCharacterBrain* holder = StillEnemy(Vector3(0, 0, 2));
  EnemyCharacterBrain* ahead = StillEnemy(Vector3(0, 0, 5));
  dreeve::GameObject* thrower = dreeve::GameObject::Create("Thrower");
  thrower->transform()->SetPosition(Vector3(0, 1, 2));
  // Fire is not used because it shoots after a single frame; here the projectile has to stay
  // loaded inside the holder for a while.
  dreeve::GameObject* made = Spawn("Projectile_Simple", Vector3(0, 1, 2));
  made->transform()->SetParent(thrower->transform(), true);
  auto* projectile = made->GetComponent<Projectile>();
  projectile->SetProjectileSettings(10, 10, 0);
  projectile->randomDirectionAngleHorizontal = 0;
  // Ten frames of overlap with the holder give physics ample time to report the touch, so
  // unchanged hit points mean that it was ignored.
  StepFrames(10);
  EXPECT_EQ(Hp(holder), 25);
  EXPECT_FALSE(projectile->Released());
  projectile->SetTargetPosition(Vector3(0, 1, 10), 1);
  projectile->Shot();
  EXPECT_EQ(made->transform()->parent(), nullptr) << "the shot detaches it, keeping its place";
  const Ref<Projectile> handle(projectile);
  // 18 frames at 0.2 units carry it from z = 2 as far as 5.6 if nothing ends the flight, past the
  // enemy at z = 5.
  StepSeconds(0.35f);
  EXPECT_EQ(Hp(holder), 25) << "a touch that began before the shot counts for nothing";
  EXPECT_EQ(Hp(ahead), 15);
  EXPECT_FALSE(handle) << "released at its hit";
}

// Release waits for the end of the frame: the contacts of one step that come after the first hit
// must find the projectile finished.
TEST_F(ProjectileTest, TheFirstEnemyHitEndsAStraightProjectileEvenWhenTwoAreTouchedInOneStep) {
  EnemyCharacterBrain* left = StillEnemy(Vector3(-0.2f, 0, 2));
  EnemyCharacterBrain* right = StillEnemy(Vector3(0.2f, 0, 2));
  auto* projectile = Fire<Projectile>("Projectile_Simple", Vector3(0, 1, 0), Vector3(0, 1, 10), 10, 10);
  const Ref<Projectile> handle(projectile);
  // Stops as soon as the projectile is gone. Twenty frames cover 4 units, twice the distance to
  // the pair, so a projectile that is still there has missed its release.
  for (int i = 0; i < 20 && handle; ++i) StepFrames(1);
  ASSERT_FALSE(handle) << "the projectile was not released at the end of its hit's frame";
  // Which of the two is touched first is not fixed, so the sum is checked: one enemy keeps 25, the
  // other is left with 15.
  EXPECT_EQ(Hp(left) + Hp(right), 25 + 15) << "both enemies were hit";
  EXPECT_EQ(Record().PerKind().at("Projectile").hits, 1);
  EXPECT_EQ(Record().PerKind().at("Projectile").kills, 0) << "a hit that leaves hit points is no kill";
  StepFrames(5);
  EXPECT_EQ(Hp(left) + Hp(right), 25 + 15);

  // The same contacts raised by the relay within one frame, as a dispatch that goes on after the
  // release (or a release into a pool) raises them: still one hit, and one release.
  EnemyCharacterBrain* third = StillEnemy(Vector3(6, 0, 6));
  EnemyCharacterBrain* fourth = StillEnemy(Vector3(7, 0, 6));
  auto* second = Fire<Projectile>("Projectile_Simple", Vector3(6, 1, 4), Vector3(6, 1, 10), 10, 10);
  // Taken after the projectile and both enemies exist, so the drop by one further down can only be
  // the release.
  const std::size_t instances = catalog->InstanceCount();
  TriggerStateBehaviour* relay = second->triggerStateBehaviours[0].Get();
  // Raising the callback by hand puts both contacts into the same frame with no step between them,
  // in a known order: the third enemy first, then the fourth.
  relay->TriggerEnterCallback.Raise(third->state->targetCollider.Get());
  relay->TriggerEnterCallback.Raise(fourth->state->targetCollider.Get());
  EXPECT_EQ(Hp(third), 15);
  EXPECT_EQ(Hp(fourth), 25) << "a later contact of the same frame dealt damage";
  EXPECT_EQ(catalog->InstanceCount(), instances - 1) << "released once, at the first hit";
  // One hit from each of the two projectiles; the record was not reset in between.
  EXPECT_EQ(Record().PerKind().at("Projectile").hits, 2);
}

TEST_F(ProjectileTest, AHitCachesTheImpulseBeforeTheDamageSoAKillingHitKicksTheRagdoll) {
  // With 5 hit points left the hit of 10 kills. Death switches the ragdoll on within the damage
  // call, so an impulse stored after that call would come too late to be applied.
  EnemyCharacterBrain* enemy = StillEnemy(Vector3(0, 0, 3), 5);
  Fire<Projectile>("Projectile_Simple", Vector3(0, 1, 0), Vector3(0, 1, 10), 10, 10, 0.5f);
  StepSeconds(0.5f);
  ASSERT_TRUE(enemy->State()->IsDead());
  EXPECT_EQ(Record().PerKind().at("Projectile").kills, 1);
  // Not every part has to receive the force. Parts without it are skipped, and the flag makes sure
  // that at least one had it.
  bool kicked = false;
  for (const auto& part : enemy->Ragdoll()->ragdollParts) {
    if (!part->AppliedForce) continue;
    kicked = true;
    EXPECT_GT(part->forceVector.z, 0) << "along the projectile's forward axis";
    EXPECT_FALSE(part->Rigidbody()->isKinematic());
  }
  EXPECT_TRUE(kicked);
}

TEST_F(ProjectileTest, AnAimAtTheProjectileItselfKeepsItsFacingAndNeverGivesNaN) {
  // Turned by 90 degrees so that its facing is +x; a fallback to the default +z would then show up
  // in the final position.
  dreeve::GameObject* made = Spawn("Projectile_Simple", Vector3(2, 1, 2), dreeve::Math::Euler(0, 90, 0));
  StepFrames(1);
  auto* projectile = made->GetComponent<Projectile>();
  projectile->SetProjectileSettings(1, 5, 0);
  projectile->randomDirectionAngleHorizontal = 0;
  projectile->SetTargetPosition(Vector3(2, 7, 2), 1);  // straight above: no horizontal distance
  // The direction stays zero instead of being normalised, since dividing a zero vector by its
  // length would give NaN.
  EXPECT_EQ(projectile->Direction(), Vector3(0.f));
  projectile->Shot();
  StepFrames(10);
  const Vector3 at = made->transform()->Position();
  EXPECT_FALSE(std::isnan(at.x) || std::isnan(at.y) || std::isnan(at.z));
  EXPECT_NEAR(at.x, 3, 1e-4f) << "on along its facing (+x), 10 steps at 5 units per second";
  EXPECT_NEAR(at.z, 2, 1e-4f);
}

TEST_F(ProjectileTest, AStakeLosesSpeedEachStepAndAtEachLiveEnemyItDamages) {
  EnemyCharacterBrain* enemy = StillEnemy(Vector3(0, 0, 2.5f));
  auto* stake = Fire<StakegunProjectile>("Projectile_Stake", Vector3(0, 1, 0), Vector3(0, 1, 20), 1, 30, 0.5f);
  // With these values 10 steps cost 10 and the one damaging contact costs 5, which leaves 15 of
  // the 30.
  stake->reductionSpeedValueOverTime = 1;
  stake->reductionSpeedValueOnContact = 5;
  StepFrames(10);
  EXPECT_EQ(Hp(enemy), 24);
  EXPECT_FLOAT_EQ(stake->MovementSpeed(), 15) << "30 - 10 x 1 - 5";
  // The stun of 0.5 s is longer than the 0.2 s flown so far, so it is still running here whenever
  // the contact was.
  EXPECT_TRUE(enemy->State()->IsStunned());
  EXPECT_EQ(stake->CurrentJointIndex(), 0) << "a live enemy is not nailed";
  // Twenty more steps would take 20 from a speed of 15. Without a lower bound the stake would end
  // at -5 and fly backwards.
  StepFrames(20);
  EXPECT_FLOAT_EQ(stake->MovementSpeed(), 0) << "no lower than 0";
  EXPECT_TRUE(stake->Moving()) << "a stake at speed 0 stays moving and sits still";
}

TEST_F(ProjectileTest, AStakeNailsTheEnemiesItKillsAndThenDropsOrFliesOnHarmingNobody) {
  // Both settings use the same layout: three enemies in a row and a wall behind them, with room on
  // the stake for two.
  for (const bool stopAtLimit : {true, false}) {
    SCOPED_TRACE(stopAtLimit);
    EnemyCharacterBrain* first = StillEnemy(Vector3(0, 0, 2));
    EnemyCharacterBrain* second = StillEnemy(Vector3(0, 0, 4));
    EnemyCharacterBrain* third = StillEnemy(Vector3(0, 0, 6));
    MakeWall(Vector3(0, 1, 9.5f), Vector3(4, 3, 1));
    auto* stake = Fire<StakegunProjectile>("Projectile_Stake", Vector3(0, 1, 0), Vector3(0, 1, 20), 30, 12);
    stake->StopAtLimitReached = stopAtLimit;
    // With both losses at 0 the stake keeps its 12 units per second, or 0.24 per step, and the
    // distances below can be counted.
    stake->reductionSpeedValueOverTime = 0;
    stake->reductionSpeedValueOnContact = 0;
    // 23 steps take the stake to about z = 5.5, past the enemies at 2 and 4. The damage of 30
    // exceeds their 25 hit points, so both die at the first touch.
    StepSeconds(0.45f);
    ASSERT_TRUE(first->State()->IsDead());
    ASSERT_TRUE(second->State()->IsDead());
    EXPECT_EQ(stake->CurrentJointIndex(), 2);
    // The record is shared by both passes of the loop, so the second one reads 2 + 2.
    EXPECT_EQ(Record().PerKind().at("StakegunProjectile").kills, stopAtLimit ? 2 : 4) << "two kills per stake";
    // The joints are filled in the order of the kills: joint 0 holds a bone of the nearer enemy,
    // joint 1 one of the farther.
    for (int joint = 0; joint < 2; ++joint) {
      dreeve::Rigidbody* held = stake->fixedJoints[static_cast<std::size_t>(joint)]->connectedBody();
      ASSERT_NE(held, nullptr) << joint;
      EnemyCharacterBrain* nailed = joint == 0 ? first : second;
      EXPECT_TRUE(held->transform()->IsChildOf(nailed->transform())) << "joint " << joint << " holds its kill";
    }
    // 30 further steps would bring an unstopped stake beyond z = 12, so the one that flies on is
    // sure to have met the wall's face at z = 9.
    StepSeconds(0.6f);
    if (stopAtLimit) {
      EXPECT_FALSE(stake->Moving());
      EXPECT_FALSE(stake->rigidbody->isKinematic()) << "the loaded stake drops under physics";
      // The third enemy stands at z = 6; a stake that stopped at its limit has dropped short of
      // it.
      EXPECT_LT(stake->transform()->Position().z, 6.f);
    } else {
      EXPECT_EQ(Hp(third), 25) << "a full stake harms nobody";
      EXPECT_FALSE(stake->Moving()) << "the next wall stopped it";
      // Its last relay (0.3 round its centre) met the wall's face at z = 9 within a step of 0.24.
      EXPECT_NEAR(stake->transform()->Position().z, 9.f - 0.3f - 1.f, 0.25f) << "1 unit back from the wall";
    }
    // Carried along: the nailed bones followed the stake.
    const dreeve::Rigidbody* held = stake->fixedJoints[1]->connectedBody();
    ASSERT_NE(held, nullptr);
    EXPECT_LT(dreeve::Math::Distance(held->transform()->Position(),
                                     stake->triggerStateBehaviours[1]->transform()->Position()),
              0.5f);
    // The next pass reuses the same places, so nothing may be left in them. Find works for the
    // wall because MakeWall names its object "Wall".
    dreeve::DestroyImmediate(stake->gameObject());
    for (EnemyCharacterBrain* enemy : {first, second, third}) dreeve::DestroyImmediate(enemy->gameObject());
    dreeve::DestroyImmediate(dreeve::GameObject::Find("Wall"));
  }
}

TEST_F(ProjectileTest, AnEmptyStakePassesWallsButOneCarryingAKillStopsAtTheNextOnce) {
  MakeWall(Vector3(0, 1, 2), Vector3(4, 3, 0.5f));
  auto* empty = Fire<StakegunProjectile>("Projectile_Stake", Vector3(0, 1, 0), Vector3(0, 1, 20), 30, 10);
  empty->reductionSpeedValueOverTime = 0;
  // 30 steps of 0.2 units lead to z = 6, well past the wall's far side at 2.25.
  StepSeconds(0.6f);
  EXPECT_TRUE(empty->Moving());
  EXPECT_GT(empty->transform()->Position().z, 4.f) << "the empty stake went through the wall";
  dreeve::DestroyImmediate(empty->gameObject());

  EnemyCharacterBrain* enemy = StillEnemy(Vector3(3, 0, 1));
  // This lane at x = 3 lies beside the first wall, which ends at x = 2, so the second wall is the
  // only one in the path.
  auto* loaded = Fire<StakegunProjectile>("Projectile_Stake", Vector3(3, 1, -1), Vector3(3, 1, 20), 30, 10);
  loaded->reductionSpeedValueOverTime = 0;
  loaded->reductionSpeedValueOnContact = 0;
  MakeWall(Vector3(3, 1, 4), Vector3(2, 3, 0.5f));
  // Unhindered the stake would be at z = 7 by now. The wall's near face is at 3.75, so it has had
  // time to kill at z = 1, reach the wall and stop.
  StepSeconds(0.8f);
  ASSERT_TRUE(enemy->State()->IsDead());
  EXPECT_FALSE(loaded->Moving());
  EXPECT_FALSE(loaded->PusherObject->activeSelf());
  const float stoppedAt = loaded->transform()->Position().z;
  EXPECT_LT(stoppedAt, 3.5f) << "moved back from the wall";
  // 25 more frames near the wall: a stop handled a second time would move the stake back by
  // another unit.
  StepSeconds(0.5f);
  EXPECT_NEAR(loaded->transform()->Position().z, stoppedAt, 1e-3f) << "stopped once";
}

TEST_F(ProjectileTest, ThePusherShovesLiveEnemiesAwayAndStunsThemButLeavesTheDeadAlone) {
  EnemyCharacterBrain* live = SpawnEnemy(Vector3(1, 0, 2));
  EnemyCharacterBrain* dead = SpawnEnemy(Vector3(-1, 0, 2));
  // Only the machines are switched off. With no state giving orders, any movement seen below comes
  // from the push.
  for (EnemyCharacterBrain* e : {live, dead})
    e->GetComponent<TolvarGames::Velmora::Core::Components::FsmRunner>()->SetEnabled(false);
  StepFrames(2);
  dead->State()->ApplyDamage(1000);
  dreeve::GameObject* made = Spawn("Projectile_Stake", Vector3(0, 1, 1.5f));
  auto* pusher = made->GetComponentInChildren<StakegunPusher>(true);
  ASSERT_NE(pusher, nullptr);
  // Placed between the two at x = 0, so a push away from it means +x for the living enemy and
  // would mean -x for the dead one.
  pusher->transform()->SetPosition(Vector3(0, 0.1f, 2));
  const Vector3 before = live->transform()->Position();
  const Vector3 deadBefore = dead->transform()->Position();
  pusher->TriggerEnterHandler(live->state->targetCollider.Get());
  // The dead enemy's capsule is handed over because its targetCollider was disabled at death.
  pusher->TriggerEnterHandler(dead->GetComponent<dreeve::CapsuleCollider>());
  // Compared before any frame runs, while the stun still has its full length.
  EXPECT_FLOAT_EQ(live->state->stunDuration, StakegunPusher::PUSH_STUN_DURATION);
  EXPECT_FLOAT_EQ(dead->state->stunDuration, 0);
  StepSeconds(0.3f);
  EXPECT_GT(live->transform()->Position().x, before.x + 0.3f) << "away from the pusher (+x)";
  EXPECT_NEAR(dead->transform()->Position().x, deadBefore.x, 1e-4f);
}

TEST_F(ProjectileTest, AGrenadeFliesItsArcToTheTargetAndExplodesOnce) {
  EnemyCharacterBrain* enemy = StillEnemy(Vector3(0, 0, 10));
  auto* grenade = Fire<GrenadeProjectile>("Projectile_Grenade", Vector3(0, 0, 0), Vector3(0, 0, 10), 7, 10, 1);
  // Set after Fire has already aimed once, which is why the aim has to be repeated on the next
  // line. The flight has not advanced in between.
  grenade->maxHeightPercent = 0.2f;
  grenade->SetTargetPosition(Vector3(0, 0, 10), 0);  // the arc's height follows the share set now
  const Ref<GrenadeProjectile> handle(grenade);
  EXPECT_FLOAT_EQ(grenade->ArrivingTime(), 1);
  float peak = 0, peakAt = 0;
  // 10 units at 10 per second take 1 s, or 50 steps. The highest point is expected at step 25:
  // halfway, at z = 5 and a height of 2.
  for (int step = 0; step < 50; ++step) {
    StepFrames(1);
    if (!handle) break;
    const Vector3 at = grenade->transform()->Position();
    if (at.y > peak) {
      peak = at.y;
      peakAt = at.z;
    }
  }
  EXPECT_NEAR(peak, 2, 1e-4f) << "2 units above the line, 0.2 of 10";
  EXPECT_NEAR(peakAt, 5, 1e-4f) << "at mid-flight";
  EXPECT_EQ(Hp(enemy), 25);
  // After 50 steps the enemy is still unharmed, so the arrival is allowed a few frames more.
  StepFrames(3);
  EXPECT_EQ(Hp(enemy), 18);
  EXPECT_TRUE(enemy->State()->IsStunned());
  EXPECT_EQ(Plays("Clip_GrenadeExplosion"), 1);
  // More than half a second passes before the damage is read again, so a repeated explosion would
  // show as less than 18.
  StepFrames(30);
  EXPECT_FALSE(handle);
  EXPECT_EQ(Hp(enemy), 18) << "it exploded once";
  EXPECT_EQ(Record().PerKind().at("GrenadeProjectile").hits, 1);
  EXPECT_EQ(Record().PerKind().at("GrenadeProjectile").kills, 0);
}

TEST_F(ProjectileTest, AGrenadeAimedAtItselfArrivesAtOnceAndOneWithoutItsEffectIsReleasedAllTheSame) {
  EnemyCharacterBrain* enemy = StillEnemy(Vector3(4, 0, 4));
  // Start and target are the same point, so length and duration are both 0. A progress worked out
  // by dividing by either would turn the position into NaN.
  auto* grenade = Fire<GrenadeProjectile>("Projectile_Grenade", Vector3(4, 1, 4), Vector3(4, 1, 4), 5, 10);
  const Ref<GrenadeProjectile> handle(grenade);
  EXPECT_EQ(grenade->ArrivingTime(), 0);
  StepFrames(1);
  EXPECT_TRUE(grenade->Exploded()) << "a flight of no length ends at the first step";
  const Vector3 at = grenade->transform()->Position();
  EXPECT_FALSE(std::isnan(at.x) || std::isnan(at.y) || std::isnan(at.z));
  EXPECT_EQ(Hp(enemy), 20);
  StepFrames(5);
  EXPECT_FALSE(handle);

  dreeve::LogCapture log;
  auto* broken = Fire<GrenadeProjectile>("Projectile_Grenade", Vector3(-4, 1, 4), Vector3(-4, 1, 6), 5, 10);
  // Replaced after the shot but well before the explosion: the flight of 2 units at 10 per second
  // lasts 0.2 s.
  broken->explosionVfx = dreeve::AssetReference("BrokenEffect");
  const Ref<GrenadeProjectile> brokenHandle(broken);
  bool exploded = false;
  for (int frame = 0; frame < 40 && brokenHandle; ++frame) {
    StepFrames(1);
    // The grenade may be destroyed during the step, so it is read only while the handle holds, and
    // a true result is kept across frames.
    if (brokenHandle) exploded = exploded || broken->Exploded();
  }
  EXPECT_TRUE(exploded);
  EXPECT_FALSE(brokenHandle) << "the grenade whose effect could not be made was left in the scene";
  EXPECT_EQ(log.Count(dreeve::LogLevel::Error, "'BrokenEffect'"), 1);
}

TEST_F(ProjectileTest, ABlastHitsEveryEnemyInRangeDeadOnesTooAndTheSceneBlastDoesNotStun) {
  EnemyCharacterBrain* near = StillEnemy(Vector3(1, 0, 0));
  EnemyCharacterBrain* dead = StillEnemy(Vector3(-1, 0, 0));
  EnemyCharacterBrain* far = StillEnemy(Vector3(6, 0, 0));
  StepFrames(1);
  dead->State()->ApplyDamage(1000);
  // Death disables this collider, and a disabled one would not be found by the blast. Switching it
  // on again brings the body back into range.
  dead->state->targetCollider->SetEnabled(true);  // a dead body still on the blast's layer
  StepFrames(1);
  // The result counts the enemies hit: the ones at x = 1 and x = -1 lie within the range of 3, the
  // one at x = 6 does not.
  EXPECT_EQ(GrenadeProjectile::ExplodeAt(Vector3(0, 0.5f, 0), 3, dreeve::LayerMask::GetMask({"Enemy"}), 4, 2), 2);
  EXPECT_EQ(Hp(near), 21);
  EXPECT_EQ(Hp(far), 25);
  EXPECT_TRUE(near->State()->IsStunned());
  EXPECT_EQ(dead->state->stunDuration, 2) << "dead enemies are not skipped";

  dreeve::GameObject* sceneBlast = dreeve::GameObject::Create("Blast");
  auto* explosion = sceneBlast->AddComponent<ExplosionObject>();
  explosion->explosionRange = 3;
  explosion->explosionDamage = 6;
  explosion->explosionLayer = dreeve::LayerMask::GetMask({"Enemy"});
  dreeve::GameObject* view = dreeve::GameObject::Create("View", sceneBlast->transform());
  // Starts hidden, so that finding it active afterwards proves that the explosion showed it.
  view->SetActive(false);
  explosion->viewObject = view;
  // Clears the stun left by the first blast; otherwise the check below could not tell which blast
  // caused it.
  near->state->stunDuration = 0;
  explosion->Explode();
  // The damage adds up on the same enemy: 25 - 4 - 6 = 15.
  EXPECT_EQ(Hp(near), 15);
  EXPECT_FALSE(near->State()->IsStunned()) << "the scene blast stuns for 0 s";
  EXPECT_TRUE(view->activeSelf());

  // A killing blast counts the living it kills, not the dead it hits again.
  int kills = 0;
  // Hits and kills are reported separately: the return value still includes the dead body, while
  // the optional out parameter counts only the enemy that this blast killed.
  EXPECT_EQ(GrenadeProjectile::ExplodeAt(Vector3(0, 0.5f, 0), 3, dreeve::LayerMask::GetMask({"Enemy"}), 100, 0, &kills),
            2);
  EXPECT_TRUE(near->State()->IsDead());
  EXPECT_EQ(kills, 1);
}

}  // namespace
}  // namespace Combat::test
