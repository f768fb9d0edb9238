#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/fx/TimelinePlayer.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "game/foundation/injection/IAssetProvider.h"
#include "game/game_flow/PlayerEnterZoneStartTimeline.h"
#include "game/game_flow/TimelineHelpersHandler.h"
#include "game/game_flow/TimelineService.h"
#include "game/player/PlayerCharacterBrain.h"
#include "game/player/PlayerCharacterMovement.h"
#include "tests/game_flow/GameFlowTestSupport.h"

namespace GameFlowTest {
namespace {

using dreeve::Vector3;

// ---- The trigger zone ----

/// A 2 x 2 x 2 trigger zone at the origin starting a 0.05 s cut-scene, and the player (a kinematic
/// body with a collider on its own object and one on a child "Hand") walked in and out.
class ZoneTest : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    OpenFixture("cutscene");
    LoadZone();
  }
  /// Loads the zone level anew (a new zone counts from 0).
  void LoadZone() {
    dreeve::ContentCatalog::Current().LoadScene("ZoneLevel");
    zone = dreeve::GameObject::Find("Zone")->GetComponent<GameFlow::PlayerEnterZoneStartTimeline>();
    player = dreeve::GameObject::Find("Player");
    starts = std::make_shared<int>(0);
    playedSubscription = dreeve::GameObject::Find("Timeline")
                             ->GetComponent<dreeve::TimelinePlayer>()
                             ->played()
                             .Subscribe([counter = starts] { ++*counter; });
    Step(kFrame);
  }
  void WalkInAndOut() {
    player->transform()->SetPosition(Vector3(0.f));
    Step(kFrame);
    player->transform()->SetPosition(Vector3(10, 0, 0));
    Step(kFrame);
  }

  GameFlow::PlayerEnterZoneStartTimeline* zone = nullptr;
  dreeve::GameObject* player = nullptr;
  std::shared_ptr<int> starts;
  dreeve::Subscription playedSubscription;
};

TEST_F(ZoneTest, TheZoneStartsItsCutSceneAtMostActivationsAmountTimesAndWithoutLimitAtZeroOrLess) {
  struct Case {
    int activationsAmount;
    int expectedStarts;
  };
  for (const Case c : {Case{2, 2}, Case{1, 1}, Case{0, 3}, Case{-1, 3}}) {
    SCOPED_TRACE(c.activationsAmount);
    LoadZone();
    zone->activationsAmount = c.activationsAmount;
    for (int entry = 0; entry < 3; ++entry) WalkInAndOut();
    EXPECT_EQ(*starts, c.expectedStarts);  // the child collider's entries are ignored
    EXPECT_EQ(zone->CurrentActivations(), c.expectedStarts);
  }
}

TEST_F(ZoneTest, OnlyACollidersOwnObjectWithThePlayerBrainCounts) {
  // The brain goes: the player's body and its child collider enter as before, but neither counts.
  dreeve::DestroyImmediate(player->GetComponent<Player::PlayerCharacterBrain>());
  WalkInAndOut();
  EXPECT_EQ(*starts, 0);
  EXPECT_EQ(zone->CurrentActivations(), 0);
}

TEST_F(ZoneTest, AZoneWithoutItsCutScenePlayerLogsAnError) {
  zone->targetTimeline = nullptr;
  WalkInAndOut();
  EXPECT_EQ(*starts, 0);
  EXPECT_EQ(log.Count(dreeve::LogLevel::Error, "targetTimeline is empty"), 1);
}

// ---- The signal handler ----

/// The cut-scene level: a 20 x 20 floor, the player at the origin and the handler bound to it.
class HandlerTest : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    OpenFixture("cutscene");
    dreeve::ContentCatalog::Current().LoadScene("CutSceneLevel");
    engine->System<dreeve::NavMeshSystem>().BuildNavMesh();
    handler = dreeve::GameObject::Find("Handler")->GetComponent<GameFlow::TimelineHelpersHandler>();
    brain = dreeve::GameObject::Find("Player")->GetComponent<Player::PlayerCharacterBrain>();
    movement = dreeve::GameObject::Find("Player")->GetComponent<Player::PlayerCharacterMovement>();
    agent = dreeve::GameObject::Find("Player")->GetComponent<dreeve::NavMeshAgent>();
    Step(kFrame);
    ASSERT_TRUE(agent->isOnNavMesh());
  }
  dreeve::Transform* Point(const char* name) { return dreeve::GameObject::Find(name)->transform(); }

  dreeve::Ref<GameFlow::TimelineHelpersHandler> handler;
  dreeve::Ref<Player::PlayerCharacterBrain> brain;
  dreeve::Ref<Player::PlayerCharacterMovement> movement;
  dreeve::Ref<dreeve::NavMeshAgent> agent;
};

TEST_F(HandlerTest, ACutSceneKeepsTheBrainOffUntilThePlayerHasArrived) {
  dreeve::GameObject::Find("CutScene")->GetComponent<dreeve::TimelinePlayer>()->Play();
  Step(kFrame);  // the signal: brain off, walk to "Point", re-enable on arrival
  EXPECT_FALSE(brain->BrainActivated());
  // The wait reads the distance before the frame's navigation step: the one the last frame left.
  float seen = movement->RemainingDistance();
  int framesOff = 1;
  while (!brain->BrainActivated() && framesOff < 40) {
    seen = movement->RemainingDistance();
    Step(kFrame);
    ++framesOff;
    if (!brain->BrainActivated()) {
      EXPECT_GT(seen, GameFlow::TimelineHelpersHandler::ARRIVAL_DISTANCE) << "frame " << framesOff;
    }
  }
  EXPECT_TRUE(brain->BrainActivated());
  EXPECT_GT(framesOff, 3);  // 5 units at 10 units per second, with acceleration
  EXPECT_LE(seen, GameFlow::TimelineHelpersHandler::ARRIVAL_DISTANCE);
}

TEST_F(HandlerTest, ARemainingDistanceOfExactlyTheArrivalDistanceCountsAsArrived) {
  // A player that cannot walk keeps its remaining distance: the straight distance to the target.
  agent->SetSpeed(0);
  agent->SetAcceleration(0);
  handler->MovePlayerToPointSignal(Point("Near"));  // 0.1 away
  handler->ResetPlayerDestinationOnArrive();
  EXPECT_TRUE(agent->hasPath() || agent->pathPending());
  EXPECT_EQ(movement->RemainingDistance(), GameFlow::TimelineHelpersHandler::ARRIVAL_DISTANCE);
  Step(kFrame);
  EXPECT_FALSE(agent->hasPath()) << "remaining " << movement->RemainingDistance();

  Point("Near")->SetPosition(Vector3(0.2f, 0, 0));
  handler->MovePlayerToPointSignal(Point("Near"));
  handler->ResetPlayerDestinationOnArrive();
  Step(kFrame, 3);
  EXPECT_TRUE(agent->hasPath()) << "remaining " << movement->RemainingDistance();
}

TEST_F(HandlerTest, AWaitEndsWithoutEffectOnceTheHandlerIsGone) {
  handler->SetPlayerBrainEnabled(false);
  handler->MovePlayerToPointSignal(Point("Point"));
  handler->ReenablePlayerBrainOnArrive();
  dreeve::Destroy(handler->gameObject());
  float nearest = movement->RemainingDistance();
  for (int frame = 0; frame < 30; ++frame) {
    Step(kFrame);
    nearest = std::min(nearest, movement->RemainingDistance());
  }
  EXPECT_LE(nearest, GameFlow::TimelineHelpersHandler::ARRIVAL_DISTANCE) << "the player did arrive";
  EXPECT_FALSE(brain->BrainActivated());
}

TEST_F(HandlerTest, WarpAndFacingFollowTheTarget) {
  dreeve::Transform* point = Point("Point");
  point->SetEulerAngles(Vector3(0, 90, 0));
  handler->WarpPlayerToPosition(point);
  const Vector3 placed = brain->transform()->Position();  // on the mesh, a little above the floor
  EXPECT_LT(glm::distance(Vector3(placed.x, 0, placed.z), point->Position()), 0.01f);
  handler->SetPlayerForwardDirection(point);
  EXPECT_LT(glm::distance(brain->transform()->Forward(), Vector3(1, 0, 0)), 0.001f);
  handler->WarpPlayerToPosition(nullptr);  // a target that is gone: a warning, nothing moves
  EXPECT_EQ(log.Count(dreeve::LogLevel::Warning, "WarpPlayerToPosition"), 1);
}

// ---- The service ----

class TimelineServiceTest : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    OpenFixture("cutscene");
    BuildContainer();
    service = std::make_unique<GameFlow::TimelineService>(container->Resolve<Foundation::IAssetProvider>());
  }
  std::unique_ptr<GameFlow::TimelineService> service;
};

TEST_F(TimelineServiceTest, TheCutSceneIsPlacedLaterWithItsRotationAndAFailureIsLogged) {
  const dreeve::Quaternion rotation = dreeve::Math::Euler(Vector3(0, 90, 0));
  service->StartTimeline("Prefab_CutScene", Vector3(1, 2, 3), rotation);
  EXPECT_EQ(dreeve::GameObject::Find("CutSceneRoot"), nullptr);
  Step(kFrame);
  dreeve::GameObject* instance = dreeve::GameObject::Find("CutSceneRoot");
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->transform()->Position(), Vector3(1, 2, 3));
  EXPECT_LT(glm::distance(instance->transform()->Forward(), Vector3(1, 0, 0)), 0.001f);

  service->StartTimeline("NoSuchCutScene", Vector3(0.f), rotation);
  Step(kFrame);
  EXPECT_GE(log.Count(dreeve::LogLevel::Error, "NoSuchCutScene"), 1);
}

}  // namespace
}  // namespace GameFlowTest
