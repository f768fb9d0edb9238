// Targeting on real physics: the nearest-enemy selection and the aim cone, the look-at rig, the
// turret's tower and the turret's volleys from its muzzles.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/combat/Projectile.h"
#include "game/combat/RangedCharacterBrain.h"
#include "game/combat/TurretLookAtTargetComponent.h"
#include "game/combat/TurretTargetSelector.h"
#include "game/fsm/components/FsmRunner.h"
#include "tests/combat/CombatTestSupport.h"

namespace Combat::test {
namespace {

// Builds a turret in code, puts enemies or plain targets at measured places around it, and checks
// what gets selected, where the rig and tower point, and when and from where shots leave. Data
// runs from the selector, which picks an enemy within range, to the rig, which turns the head, and
// to the brain, which fires from the muzzles. SetUp loads the weapon that MakeTurret hands to the
// brain, and MakeTurret fills the shared selector and rig, so a test has to make its turret before
// it touches either. Tests then switch off the brain, the selector or the turning when these would
// disturb the part being measured.
class TargetingTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    Open();
    weapon = catalog->LoadAsset<WeaponData>("Weapon_Turret");
    // The distances in the tests are chosen around this range: enemies at 3 and 5 units are inside
    // it, one at 6.5 is outside.
    weapon->AttackRange = 6;
    weapon->AttackCooldown = 0.3f;
  }

  /// A turret at the origin facing +z: its head (the aim, 1.2 up) turns, its tower pitches; with
  /// `muzzles` muzzles on the tower.
  RangedCharacterBrain* MakeTurret(int muzzles = 0) {
    RangedCharacterBrain* brain;
    {
      // The batch spans the whole block, so the hierarchy is complete and the references between
      // components are set before it closes. Injection comes after that, which is why `brain` is
      // declared outside the block.
      dreeve::ConstructionBatch batch;
      dreeve::GameObject* go = dreeve::GameObject::Create("Turret");
      go->SetLayer(dreeve::LayerMask::NameToLayer("Player"));
      go->AddComponent<Player::CommonHealthBehaviourComponent>()->MaxHp = 50;
      go->AddComponent<TargetForEnemyComponent>();
      brain = go->AddComponent<RangedCharacterBrain>();
      selector = go->AddComponent<TurretTargetSelector>();
      dreeve::GameObject* head = dreeve::GameObject::Create("Head", go->transform());
      head->transform()->SetLocalPosition(Vector3(0, 1.2f, 0));
      rig = head->AddComponent<TurretLookAtTargetComponent>();
      rig->rotationSpeed = 10;
      rig->AimTransform = head->transform();
      dreeve::GameObject* tower = dreeve::GameObject::Create("Tower", head->transform());
      rig->Tower = tower->transform();
      for (int i = 0; i < muzzles; ++i) {
        dreeve::GameObject* muzzle = dreeve::GameObject::Create("Muzzle", tower->transform());
        // Muzzles go from left to right in steps of 0.5, starting at -0.5: three of them sit at x
        // = -0.5, 0 and 0.5, two at -0.5 and 0. The differing x lets a test tell which muzzle a
        // shot came from.
        muzzle->transform()->SetLocalPosition(Vector3(-0.5f + 0.5f * static_cast<float>(i), 0, 0.7f));
        brain->ProjectileThrowers.emplace_back(muzzle->transform());
      }
      brain->commonHealthBehaviourComponent = go->GetComponent<Player::CommonHealthBehaviourComponent>();
      brain->currentWeapon = weapon;
      brain->TargetSelector = selector;
      brain->rechargeTime = 2;
      brain->attackingTime = 1;
      selector->rangedCharacterBrain = brain;
      selector->layerMask = dreeve::LayerMask::GetMask({"Enemy"});
      selector->lookAtTargetComponent = rig;
      selector->maxCachedCollidersAmount = 20;
      selector->HeightCorrection = 1.2f;
    }
    container->Inject(*brain);
    return brain;
  }
  /// A bundled enemy standing still at `at`.
  EnemyCharacterBrain* StillEnemy(Vector3 at) {
    EnemyCharacterBrain* enemy = SpawnEnemy(at);
    enemy->GetComponent<TolvarGames::Velmora::Core::Components::FsmRunner>()->SetEnabled(false);
    enemy->GetComponent<dreeve::NavMeshAgent>()->SetEnabled(false);
    // Placed again once the state machine and the agent are off, so that the enemy stands exactly
    // at `at`; the tests compare distances and angles that depend on it.
    enemy->transform()->SetPosition(at);
    return enemy;
  }
  /// The fired projectiles in the scene, in the order they were made.
  std::vector<Projectile*> Projectiles() const {
    std::vector<Projectile*> found;
    // Looks at root objects only and skips projectiles that exist but have not been shot yet, so
    // the count grows when a shot is really fired, not when its object appears.
    for (dreeve::GameObject* root : engine->ActiveScene().RootObjects())
      if (auto* projectile = root->GetComponent<Projectile>(); projectile != nullptr && projectile->Shoted())
        found.push_back(projectile);
    return found;
  }

  WeaponData* weapon = nullptr;
  // Both point into the turret made last; another call of MakeTurret replaces them.
  TurretTargetSelector* selector = nullptr;
  TurretLookAtTargetComponent* rig = nullptr;
};

TEST_F(TargetingTest, TheSelectorTakesTheNearestLivingEnemyInRangeAndPointsTheRigAtIt) {
  RangedCharacterBrain* turret = MakeTurret();
  turret->SetBrainEnabled(false);  // the selection alone
  EnemyCharacterBrain* atFive = StillEnemy(Vector3(0, 0, 5));
  EnemyCharacterBrain* atThree = StillEnemy(Vector3(3, 0, 0));
  EnemyCharacterBrain* deadAtOne = StillEnemy(Vector3(-1, 0, 0));
  StillEnemy(Vector3(0, 0, -6.5f));  // out of range
  StepFrames(2);
  deadAtOne->State()->ApplyDamage(1000);
  deadAtOne->state->targetCollider->SetEnabled(true);  // still found by the search: skipped as dead
  StepFrames(2);
  EXPECT_EQ(selector->Target().Get(), atThree);
  EXPECT_EQ(rig->Target.Get(), atThree->transform());
  atThree->State()->ApplyDamage(1000);
  StepFrames(2);
  EXPECT_EQ(selector->Target().Get(), atFive);
  dreeve::Destroy(atFive->gameObject());
  StepFrames(2);
  // The enemy at 6.5 units is still alive here, so an empty target also shows that the search does
  // not reach past the range.
  EXPECT_FALSE(selector->HasTarget()) << "a destroyed enemy reads as no target";
  EXPECT_EQ(rig->Target.Get(), nullptr);
}

TEST_F(TargetingTest, TheAimConeHoldsWithinADotOfPointNineThree) {
  MakeTurret()->SetBrainEnabled(false);
  // The head has to keep facing +z, otherwise it would turn towards each enemy and every angle
  // would shrink to zero. The selector is off too, so that the target set by hand stays in place.
  rig->rotationSpeed = 0;
  selector->SetEnabled(false);
  struct Case {
    float degrees;
    bool inAngle;
  };
  // The cosine of 20 degrees is about 0.940, just above 0.93, and that of 25 degrees is about
  // 0.906, just below it; the edge lies near 21.6 degrees.
  for (const Case& c : {Case{0, true}, Case{20, true}, Case{25, false}}) {
    SCOPED_TRACE(c.degrees);
    const float radians = c.degrees * dreeve::Math::Deg2Rad;
    EnemyCharacterBrain* enemy = StillEnemy(Vector3(5 * std::sin(radians), 0, 5 * std::cos(radians)));
    selector->SetTarget(Ref<IEnemyCharacterBrain>(enemy));
    EXPECT_EQ(selector->TargetInAngle(), c.inAngle);
    // Destroyed at once, so no enemy is left over for the next case, and after the last case the
    // selector is left with a target that no longer exists.
    dreeve::DestroyImmediate(enemy->gameObject());
  }
  EXPECT_FALSE(selector->TargetInAngle()) << "without a target";
}

TEST_F(TargetingTest, WithoutATargetTheRigTurnsBackToItsParentOrKeepsItsRotation) {
  struct Case {
    const char* name;
    bool reset;
    bool targetAtTheRig;
  };
  for (const Case& c :
       {Case{"reset", true, false}, Case{"keep", false, false}, Case{"target at the rig", true, true}}) {
    SCOPED_TRACE(c.name);
    dreeve::GameObject* parent = dreeve::GameObject::Create("Parent");
    parent->transform()->SetRotation(dreeve::Math::Euler(0, 30, 0));
    dreeve::GameObject* child = dreeve::GameObject::Create("Rig", parent->transform());
    auto* look = child->AddComponent<LookAtTargetComponent>();
    look->rotationSpeed = 5;
    look->ResetRotation = c.reset;
    // A world yaw of 120 under a parent at 30 makes the two outcomes differ by 90 degrees: turning
    // back ends at 30, keeping stays at 120.
    child->transform()->SetRotation(dreeve::Math::Euler(0, 120, 0));
    if (c.targetAtTheRig) {
      // As a child without an offset, the target stays at the rig's own position however the rig
      // turns. There is no direction to look in, so the case expects the same result as having no
      // target.
      dreeve::GameObject* at = dreeve::GameObject::Create("At", child->transform());
      look->Target = at->transform();
    }
    StepSeconds(3);
    const float yaw = child->transform()->EulerAngles().y;
    EXPECT_NEAR(yaw, c.reset ? 30 : 120, 0.5f);
    dreeve::DestroyImmediate(parent);
  }
  // With a target it turns to the target's heading about world up only.
  dreeve::GameObject* rigObject = dreeve::GameObject::Create("Rig");
  auto* look = rigObject->AddComponent<LookAtTargetComponent>();
  look->rotationSpeed = 5;
  dreeve::GameObject* target = dreeve::GameObject::Create("Target");
  // Equal x and z give a heading of 45 degrees. The height of 4 would tilt the rig by about 43
  // degrees if it were followed, which the check on x rules out.
  target->transform()->SetPosition(Vector3(3, 4, 3));
  look->Target = target->transform();
  StepSeconds(3);
  EXPECT_NEAR(rigObject->transform()->EulerAngles().y, 45, 0.5f);
  EXPECT_NEAR(rigObject->transform()->EulerAngles().x, 0, 0.01f);
}

TEST_F(TargetingTest, TheTowerPitchesWithinThirtyFiveDegreesAndKeepsItsPoseWithNowhereToPoint) {
  MakeTurret();
  dreeve::Transform* tower = rig->Tower.Get();
  dreeve::GameObject* target = dreeve::GameObject::Create("Target");
  rig->Target = target->transform();
  rig->correctionHeight = 1.5f;
  struct Case {
    float read;  // the pitch the tower's look away from the raised target reads, in [0, 360)
    float set;
  };
  // Readings above 180 count as negative pitches: 310 is -50 and is held at -35, while 350 is -10
  // and passes unchanged. 50 is cut to 35 and 20 is already inside the limit.
  for (const Case& c : {Case{50, 35}, Case{310, -35}, Case{350, -10}, Case{20, 20}}) {
    SCOPED_TRACE(c.read);
    // The tower looks away from the raised point: a look along (0, -sin p, cos p) reads pitch p.
    const float p = c.read * dreeve::Math::Deg2Rad;
    const Vector3 away(0, -std::sin(p), std::cos(p));
    // Solved backwards from the wanted look: the tower aims with the target raised by
    // correctionHeight, so that height is taken off here, and the raised point ends up 3 units
    // from the tower, opposite to `away`.
    target->transform()->SetPosition(tower->Position() - away * 3.f - Vector3(0, rig->correctionHeight, 0));
    rig->UpdateTower();
    EXPECT_NEAR(tower->LocalEulerAngles().y, 0, 1e-3f);
    // Local Euler angles may read 325 for a pitch of -35; DeltaAngle from 0 brings them back to a
    // signed value that can be compared with `set`.
    const float pitch = dreeve::Math::DeltaAngle(0, tower->LocalEulerAngles().x);
    EXPECT_NEAR(pitch, c.set, 1e-2f);
  }
  const dreeve::Quaternion before = tower->LocalRotation();
  // The raised target now coincides with the tower, so the direction between them has no length
  // and the last pose has to stay exactly as it was.
  target->transform()->SetPosition(tower->Position() - Vector3(0, rig->correctionHeight, 0));
  rig->UpdateTower();
  EXPECT_EQ(tower->LocalRotation(), before);
}

TEST_F(TargetingTest, ATurretFiresFromItsMuzzlesInTurnOrFromItselfWithoutAny) {
  for (const int muzzles : {3, 0}) {
    SCOPED_TRACE(muzzles);
    RangedCharacterBrain* turret = MakeTurret(muzzles);
    turret->SetBrainEnabled(false);
    EnemyCharacterBrain* enemy = StillEnemy(Vector3(0, 0, 5));
    StepFrames(2);
    // Selected directly, so that the first StartAttack already has a target.
    selector->SelectNearestTarget();
    std::vector<int> next;
    std::vector<float> startX;  // where each projectile was fired from, before its first step
    for (int shot = 0; shot < 4; ++shot) {
      const std::size_t before = Projectiles().size();
      turret->StartAttack();
      // Read after the attack, the index names the muzzle of the following shot: the first shot
      // leaves from muzzle 0 and the index reads 1, and after muzzle 2 it wraps to 0.
      next.push_back(turret->CurrentThrowerIndex());
      StepFrames(1);  // the projectile arrives, is aimed and fired; it moves from the next step
      const std::vector<Projectile*> fired = Projectiles();
      ASSERT_EQ(fired.size(), before + 1);
      startX.push_back(fired.back()->transform()->Position().x);
    }
    if (muzzles == 3) {
      EXPECT_EQ(next, (std::vector<int>{1, 2, 0, 1}));
      // The enemy is straight ahead on +z, so the head does not turn and the world x of a shot
      // equals the local x of its muzzle.
      EXPECT_EQ(startX, (std::vector<float>{-0.5f, 0, 0.5f, -0.5f})) << "muzzles 0, 1, 2, 0";
    } else {
      EXPECT_EQ(next, (std::vector<int>{0, 0, 0, 0}));
      EXPECT_EQ(startX, (std::vector<float>{0, 0, 0, 0})) << "from the turret's own position";
    }
    EXPECT_FLOAT_EQ(turret->AttackCooldown(), weapon->AttackCooldown);
    for (dreeve::GameObject* root : engine->ActiveScene().RootObjects())
      if (root->GetComponent<Projectile>() != nullptr) dreeve::DestroyImmediate(root);
    // The next pass builds its turret and enemy at the same places, so this pair has to be gone
    // first.
    dreeve::DestroyImmediate(turret->gameObject());
    dreeve::DestroyImmediate(enemy->gameObject());
  }
}

TEST_F(TargetingTest, ATurretFiresVolleysWithPausesWhoseTimersHoldWhileItHasNoTarget) {
  RangedCharacterBrain* turret = MakeTurret(2);
  int started = 0, ended = 0;
  // The subscriptions are declared after the counters their handlers capture by reference, so they
  // are destroyed before them.
  const dreeve::Subscription onStarted = turret->OnRechargeStarted.AddListener([&] { ++started; });
  const dreeve::Subscription onEnded = turret->OnRechargeEneded.AddListener([&] { ++ended; });
  EnemyCharacterBrain* enemy = StillEnemy(Vector3(0, 0, 5));
  // With an attacking time of 1 s, 0.9 s is still inside the first volley; the further 0.4 s
  // reaches 1.3 s, early in the pause of 2 s.
  StepSeconds(0.9f);
  EXPECT_TRUE(turret->Attacking());
  EXPECT_GE(Record().TurretVolleys(), 1);
  StepSeconds(0.4f);
  EXPECT_EQ(started, 1) << "the volley of 1 s ended in a pause";
  // Recharged() reads true while the pause is running, not once it is over.
  EXPECT_TRUE(turret->Recharged());

  // The target goes in the middle of the pause: the pause stands still until another is found.
  StepSeconds(0.5f);
  dreeve::Destroy(enemy->gameObject());
  StepFrames(1);  // gone at the end of this frame
  // Taken only after the enemy is gone, as the pause still counts down while there is a target.
  // About 1.2 s should be left of the 2 s.
  const float left = turret->CurrentRechargeTime();
  StepSeconds(1);
  EXPECT_FLOAT_EQ(turret->CurrentRechargeTime(), left);
  EXPECT_EQ(ended, 0);
  StillEnemy(Vector3(1, 0, 4));
  // The extra 0.1 s leaves room for the new enemy to be selected before the countdown goes on.
  StepSeconds(left + 0.1f);
  EXPECT_EQ(ended, 1) << "the pause resumed with the time it had left";
}

}  // namespace
}  // namespace Combat::test
