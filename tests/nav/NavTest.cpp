#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"
#include "tests/support/EngineFixture.h"

namespace dreeve::test {
namespace {

constexpr float kFrame = 0.125f;

class NavTest : public EngineTest {
 protected:
  // A walkable box whose top is at y = 0, under one surface.
  void Ground(Vector3 size, Vector3 centre = Vector3(0.f)) {
    GameObject* level = GameObject::Create("Level");
    level->AddComponent<NavMeshSurface>();
    GameObject* floor = GameObject::Create("Floor", level->transform());
    floor->transform()->SetPosition(centre + Vector3(0, -0.5f, 0));
    floor->AddComponent<BoxCollider>()->SetSize(Vector3(size.x, 1, size.z));
    Nav().BuildNavMesh();
    ASSERT_TRUE(Nav().HasNavMesh());
  }
  NavMeshAgent* Agent(Vector3 at) {
    GameObject* go = GameObject::Create("Agent");
    go->transform()->SetPosition(at);
    return go->AddComponent<NavMeshAgent>();
  }
  static NavMeshSystem& Nav() { return Engine::Current().System<NavMeshSystem>(); }
};

TEST_F(NavTest, SamplingFindsTheNearestPointWithinADistanceOrAnywhere) {
  Ground(Vector3(20, 1, 20));
  struct Case {
    Vector3 source;
    float maxDistance;
    bool found;
    Vector3 expected;
  };
  // The walkable area ends about an agent radius (and a voxel) inside the box edge at x = 10.
  const Case cases[] = {
      {{1, 3, 2}, 5, true, {1, 0, 2}},
      {{1, 3, 2}, 2, false, {}},
      {{50, 0, 0}, 5, false, {}},
      {{50, 0, 0}, 100, true, {9.3f, 0, 0}},
      {{50, 0, 0}, NavMesh::kUnlimited, true, {9.3f, 0, 0}},
      {{5000, -300, 2}, std::numeric_limits<float>::infinity(), true, {9.3f, 0, 2}},
      {{160, 0, 0}, 100, false, {}},
  };
  for (const Case& c : cases) {
    NavMeshHit hit;
    EXPECT_EQ(NavMesh::SamplePosition(c.source, hit, c.maxDistance), c.found) << Math::ToString(c.source);
    EXPECT_EQ(hit.hit, c.found);
    if (!c.found) continue;
    EXPECT_NEAR(hit.position.x, c.expected.x, 0.3f) << Math::ToString(c.source);
    EXPECT_NEAR(hit.position.y, c.expected.y, 0.25f) << Math::ToString(c.source);
    EXPECT_NEAR(hit.position.z, c.expected.z, 0.25f) << Math::ToString(c.source);
    EXPECT_NEAR(hit.distance, Math::Distance(c.source, hit.position), 1e-3f);
  }
}

TEST_F(NavTest, NoSurfaceMeansNoMeshAndNoAgentOnIt) {
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition(Vector3(0.f), hit, NavMesh::kUnlimited));
  NavMeshAgent* agent = Agent(Vector3(0.f));
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->SetDestination(Vector3(1, 0, 0)));
  EXPECT_FALSE(agent->Warp(Vector3(1, 0, 0)));
  Step(kFrame, 2);
}

TEST_F(NavTest, AgentWalksToItsDestinationAndKeepsItsPathOnArrival) {
  Ground(Vector3(20, 1, 20));
  NavMeshAgent* agent = Agent(Vector3(-6, 0, -6));
  ASSERT_TRUE(agent->isOnNavMesh());
  ASSERT_TRUE(agent->SetDestination(Vector3(6, 0, 5)));
  EXPECT_TRUE(agent->pathPending());
  EXPECT_FALSE(agent->hasPath());
  EXPECT_GT(agent->remainingDistance(), 16.f);
  Step(kFrame);
  EXPECT_TRUE(agent->hasPath());
  EXPECT_NEAR(agent->remainingDistance() + 3.5f * kFrame, Math::Distance(Vector3(-6, 0, -6), Vector3(6, 0, 5)), 0.5f);
  Step(kFrame, 64);  // 8 s for about 16 units at 3.5 units per second
  EXPECT_TRUE(agent->hasPath());
  EXPECT_LT(agent->remainingDistance(), 0.1f);
  EXPECT_LT(Math::Distance(agent->transform()->Position(), Vector3(6, 0, 5)), 0.2f);
  // It turned towards where it walked: north-east.
  EXPECT_GT(agent->transform()->Forward().x, 0.5f);
  agent->ResetPath();
  EXPECT_FALSE(agent->hasPath());
  EXPECT_EQ(agent->remainingDistance(), 0.f);
}

TEST_F(NavTest, StoppedAgentHoldsItsPathAndResumes) {
  Ground(Vector3(20, 1, 20));
  NavMeshAgent* agent = Agent(Vector3(-6, 0, 0));
  ASSERT_TRUE(agent->SetDestination(Vector3(6, 0, 0)));
  Step(kFrame, 4);
  agent->SetIsStopped(true);
  const Vector3 held = agent->transform()->Position();
  const float remaining = agent->remainingDistance();
  Step(kFrame, 8);
  EXPECT_LT(Math::Distance(agent->transform()->Position(), held), 1e-3f);
  EXPECT_TRUE(agent->hasPath());
  EXPECT_FLOAT_EQ(agent->remainingDistance(), remaining);
  agent->SetIsStopped(false);
  Step(kFrame, 48);
  EXPECT_LT(agent->remainingDistance(), 0.1f);

  agent->SetEnabled(false);
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->SetDestination(Vector3(0.f)));
  agent->SetEnabled(true);
  EXPECT_TRUE(agent->isOnNavMesh());
}

TEST_F(NavTest, VelocitySetEachFrameDrivesTheAgentAndBrakesWhenNotSetAgain) {
  Ground(Vector3(40, 1, 40));
  NavMeshAgent* agent = Agent(Vector3(-15, 0, 0));
  agent->SetSpeed(10);
  for (int i = 0; i < 8; ++i) {
    agent->SetVelocity(Vector3(10, 0, 0));
    EXPECT_NEAR(agent->velocity().x, 10, 1e-4f);
    Step(kFrame);
  }
  EXPECT_NEAR(agent->transform()->Position().x, -5, 0.3f);  // 1 s at 10 units per second

  // Nobody sets it any more: it brakes at its acceleration (8) and comes to rest.
  Step(kFrame);
  const float after = agent->velocity().x;
  EXPECT_LT(after, 10.f);
  EXPECT_GT(after, 7.f);
  Step(kFrame, 16);
  EXPECT_NEAR(Math::Magnitude(agent->velocity()), 0, 1e-3f);
  const Vector3 rest = agent->transform()->Position();
  Step(kFrame, 4);
  EXPECT_LT(Math::Distance(agent->transform()->Position(), rest), 1e-4f);
}

TEST_F(NavTest, MoveByOffsetSlidesAlongTheEdgeAndStaysOnTheMesh) {
  Ground(Vector3(20, 1, 20));
  NavMeshAgent* agent = Agent(Vector3(8, 0, 0));
  agent->Move(Vector3(10, 0, 1));
  const Vector3 p = agent->transform()->Position();
  EXPECT_LE(p.x, 9.6f);  // held at the mesh edge, about a radius inside the box
  EXPECT_GT(p.x, 9.f);
  EXPECT_NEAR(p.z, 1, 0.05f);  // the part along the edge is kept
  EXPECT_NEAR(p.y, 0, 0.25f);
  EXPECT_TRUE(agent->isOnNavMesh());
  NavMeshHit hit;
  ASSERT_TRUE(NavMesh::SamplePosition(p, hit, 0.05f));
}

TEST_F(NavTest, WarpPlacesTheAgentAtOnceOrRefusesFarFromTheMesh) {
  Ground(Vector3(20, 1, 20));
  NavMeshAgent* agent = Agent(Vector3(-3, 0, 0));
  ASSERT_TRUE(agent->SetDestination(Vector3(5, 0, 0)));
  ASSERT_TRUE(agent->Warp(Vector3(3, 0.5f, 3)));
  EXPECT_LT(Math::Distance(agent->transform()->Position(), Vector3(3, 0, 3)), 0.25f);
  EXPECT_FALSE(agent->hasPath());  // a warp clears the path
  EXPECT_FALSE(agent->Warp(Vector3(100, 0, 100)));
  EXPECT_LT(Math::Distance(agent->transform()->Position(), Vector3(3, 0, 3)), 0.25f);

  // An agent enabled far from the mesh is off it until a warp brings it on.
  NavMeshAgent* lost = Agent(Vector3(100, 0, 100));
  EXPECT_FALSE(lost->isOnNavMesh());
  EXPECT_FALSE(lost->SetDestination(Vector3(0.f)));
  EXPECT_TRUE(lost->Warp(Vector3(0, 0, 1)));
  EXPECT_TRUE(lost->isOnNavMesh());
}

TEST_F(NavTest, CarvingObstacleBlocksThePathByTheEndOfTheFrame) {
  Ground(Vector3(20, 1, 4));  // a corridor along x
  GameObject* gate = GameObject::Create("Gate");
  gate->SetActive(false);
  auto* obstacle = gate->AddComponent<NavMeshObstacle>();
  obstacle->SetSize(Vector3(1, 2, 6));
  obstacle->SetCarving(true);
  NavMeshHit hit;
  ASSERT_TRUE(NavMesh::SamplePosition(Vector3(0, 0, 0), hit, 0.3f));

  gate->SetActive(true);
  EXPECT_TRUE(NavMesh::SamplePosition(Vector3(0, 0, 0), hit, 0.3f));  // not yet: at the end of the frame
  Step(kFrame);
  EXPECT_FALSE(NavMesh::SamplePosition(Vector3(0, 0, 0), hit, 0.3f));

  NavMeshAgent* agent = Agent(Vector3(-8, 0, 0));
  agent->SetDestination(Vector3(8, 0, 0));
  Step(kFrame, 48);
  EXPECT_LT(agent->transform()->Position().x, -0.5f);  // it waits at the gate
  EXPECT_GT(Math::Distance(agent->transform()->Position(), Vector3(8, 0, 0)), 8.f);

  gate->SetActive(false);
  Step(kFrame);
  ASSERT_TRUE(NavMesh::SamplePosition(Vector3(0, 0, 0), hit, 0.3f));
  agent->SetDestination(Vector3(8, 0, 0));
  Step(kFrame, 48);
  EXPECT_LT(Math::Distance(agent->transform()->Position(), Vector3(8, 0, 0)), 0.2f);

  // A non-carving obstacle leaves the mesh alone.
  obstacle->SetCarving(false);
  gate->SetActive(true);
  Step(kFrame);
  EXPECT_TRUE(NavMesh::SamplePosition(Vector3(0, 0, 0), hit, 0.3f));
}

TEST_F(NavTest, CarvedBoxTurnsWithItsObject) {
  Ground(Vector3(20, 1, 20));
  GameObject* wall = GameObject::Create("Wall");
  wall->transform()->SetEulerAngles(Vector3(0, 45, 0));  // its local +X now points to (1, 0, -1)
  auto* obstacle = wall->AddComponent<NavMeshObstacle>();
  obstacle->SetSize(Vector3(10, 2, 1));
  obstacle->SetCarving(true);
  Step(kFrame);
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition(Vector3(2.5f, 0, -2.5f), hit, 0.3f));
  EXPECT_FALSE(NavMesh::SamplePosition(Vector3(-2.5f, 0, 2.5f), hit, 0.3f));
  EXPECT_TRUE(NavMesh::SamplePosition(Vector3(2.5f, 0, 2.5f), hit, 0.3f));
  EXPECT_TRUE(NavMesh::SamplePosition(Vector3(-2.5f, 0, -2.5f), hit, 0.3f));
}

TEST_F(NavTest, SurfacesEnabledInAFrameGiveAMeshByItsEnd) {
  GameObject* level = GameObject::Create("Level");
  level->SetActive(false);
  level->AddComponent<NavMeshSurface>();
  GameObject* floor = GameObject::Create("Floor", level->transform());
  floor->transform()->SetPosition(Vector3(0, -0.5f, 0));
  floor->AddComponent<BoxCollider>()->SetSize(Vector3(10, 1, 10));
  NavMeshAgent* agent = Agent(Vector3(1, 0, 1));
  EXPECT_FALSE(agent->isOnNavMesh());
  level->SetActive(true);
  Step(kFrame);
  EXPECT_TRUE(Nav().HasNavMesh());
  EXPECT_TRUE(agent->isOnNavMesh());
  DestroyImmediate(level);
  Step(kFrame);
  EXPECT_FALSE(Nav().HasNavMesh());
  EXPECT_FALSE(agent->isOnNavMesh());
}

}  // namespace
}  // namespace dreeve::test
