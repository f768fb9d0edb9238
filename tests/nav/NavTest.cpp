#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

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
  void Ground(Vector3 size, Vector3 centre = Vector3(0.f), float voxelSize = 0.2f) {
    GameObject* level = GameObject::Create("Level");
    level->AddComponent<NavMeshSurface>()->SetVoxelSize(voxelSize);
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
  // Idle agents on a grid of `columns`, 1.5 apart, from `corner` along +x and +z.
  std::vector<NavMeshAgent*> Crowd(int count, int columns, Vector3 corner) {
    std::vector<NavMeshAgent*> out;
    for (int i = 0; i < count; ++i)
      out.push_back(
          Agent(corner + Vector3(static_cast<float>(i % columns), 0, static_cast<float>(i / columns)) * 1.5f));
    return out;
  }
  // A new engine in place of the fixture's, for runs to compare.
  void FreshEngine() {
    engine.reset();
    engine = std::make_unique<Engine>();
    engine->SetRealClock([this] { return realTime; });
  }

  // What game code can read of an agent.
  struct Seen {
    Vector3 position, velocity, destination;
    float remaining;
    bool hasPath, pathPending, isStopped, onMesh;
    explicit Seen(const NavMeshAgent& a)
        : position(a.transform()->Position()),
          velocity(a.velocity()),
          destination(a.destination()),
          remaining(a.remainingDistance()),
          hasPath(a.hasPath()),
          pathPending(a.pathPending()),
          isStopped(a.isStopped()),
          onMesh(a.isOnNavMesh()) {}
  };
  static void ExpectSame(const Seen& before, const Seen& after, const std::string& who) {
    EXPECT_EQ(before.position, after.position) << who;
    EXPECT_EQ(before.velocity, after.velocity) << who;
    EXPECT_EQ(before.destination, after.destination) << who;
    EXPECT_EQ(before.remaining, after.remaining) << who;
    EXPECT_EQ(before.hasPath, after.hasPath) << who;
    EXPECT_EQ(before.pathPending, after.pathPending) << who;
    EXPECT_EQ(before.isStopped, after.isStopped) << who;
    EXPECT_EQ(before.onMesh, after.onMesh) << who;
  }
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

TEST_F(NavTest, CarvingFollowsAMovedObstacleByTheEndOfTheFrame) {
  Ground(Vector3(20, 1, 4));
  GameObject* gate = GameObject::Create("Gate");
  auto* obstacle = gate->AddComponent<NavMeshObstacle>();
  obstacle->SetSize(Vector3(1, 2, 6));
  obstacle->SetCarving(true);
  Step(kFrame);
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition(Vector3(0, 0, 0), hit, 0.3f));
  gate->transform()->SetPosition(Vector3(5, 0, 0));
  Step(kFrame);
  EXPECT_TRUE(NavMesh::SamplePosition(Vector3(0, 0, 0), hit, 0.3f));
  EXPECT_FALSE(NavMesh::SamplePosition(Vector3(5, 0, 0), hit, 0.3f));

  // Moved while not carving, it carves where it is when switched on.
  obstacle->SetCarving(false);
  Step(kFrame);
  gate->transform()->SetPosition(Vector3(-5, 0, 0));
  Step(kFrame);
  EXPECT_TRUE(NavMesh::SamplePosition(Vector3(5, 0, 0), hit, 0.3f));
  EXPECT_TRUE(NavMesh::SamplePosition(Vector3(-5, 0, 0), hit, 0.3f));
  obstacle->SetCarving(true);
  Step(kFrame);
  EXPECT_FALSE(NavMesh::SamplePosition(Vector3(-5, 0, 0), hit, 0.3f));
  EXPECT_TRUE(NavMesh::SamplePosition(Vector3(5, 0, 0), hit, 0.3f));
}

// The cut follows the obstacle's world pose, which its ancestors move too: a moved parent, a
// re-parenting that keeps the local pose, and a move of the new parent each shift it.
TEST_F(NavTest, CarvingFollowsAnObstacleMovedThroughItsParents) {
  Ground(Vector3(20, 1, 4));
  GameObject* cart = GameObject::Create("Cart");
  GameObject* rack = GameObject::Create("Rack", cart->transform());
  GameObject* gate = GameObject::Create("Gate", rack->transform());
  auto* obstacle = gate->AddComponent<NavMeshObstacle>();
  obstacle->SetSize(Vector3(1, 2, 6));
  obstacle->SetCarving(true);
  GameObject* dock = GameObject::Create("Dock");
  dock->transform()->SetPosition(Vector3(-6, 0, 0));
  Step(kFrame);

  const auto blocked = [](float x) {
    NavMeshHit hit;
    return !NavMesh::SamplePosition(Vector3(x, 0, 0), hit, 0.3f);
  };
  struct Move {
    const char* what;
    std::function<void()> apply;
    float carvedAt;
  };
  const Move moves[] = {
      {"the grandparent moves", [&] { cart->transform()->SetPosition(Vector3(5, 0, 0)); }, 5.f},
      {"nothing moves", [] {}, 5.f},
      {"the parent moves", [&] { rack->transform()->SetLocalPosition(Vector3(-2, 0, 0)); }, 3.f},
      {"re-parented, local pose kept", [&] { gate->transform()->SetParent(dock->transform(), false); }, -6.f},
      {"the new parent moves", [&] { dock->transform()->SetPosition(Vector3(-3, 0, 0)); }, -3.f},
  };
  float carved = 0.f;
  for (const Move& move : moves) {
    SCOPED_TRACE(move.what);
    move.apply();
    Step(kFrame);
    EXPECT_TRUE(blocked(move.carvedAt));
    if (carved != move.carvedAt) {
      EXPECT_FALSE(blocked(carved)) << "the old cut is gone";
    }
    carved = move.carvedAt;
  }
}

// A carved shape keeps the agents' bodies out, not only their centres: the cut is the shape
// widened by the agent radius (0.5 here), for capsules and boxes alike. An agent walking at it
// sent to the shape's centre stops about a radius short of it.
TEST_F(NavTest, CarvingWidensTheShapeByTheAgentRadius) {
  Ground(Vector3(20, 1, 20));
  GameObject* post = GameObject::Create("Post");
  post->transform()->SetPosition(Vector3(-4, 0, 0));
  auto* capsule = post->AddComponent<NavMeshObstacle>();
  capsule->SetShape(NavMeshObstacleShape::Capsule);
  capsule->SetRadius(0.5f);
  capsule->SetCarving(true);
  GameObject* crate = GameObject::Create("Crate");
  crate->transform()->SetPosition(Vector3(4, 0, 0));
  auto* box = crate->AddComponent<NavMeshObstacle>();
  box->SetSize(Vector3(1, 2, 1));
  box->SetCarving(true);
  Step(kFrame);

  const auto level = [](Vector3 v) { return Vector3(v.x, 0, v.z); };
  NavMeshHit hit;
  for (const Vector3 centre : {Vector3(-4, 0, 0), Vector3(4, 0, 0)}) {
    SCOPED_TRACE(centre.x);
    for (const Vector3 offset : {Vector3(0.3f, 0, 0), Vector3(0.8f, 0, 0), Vector3(0, 0, -0.8f)}) {
      ASSERT_TRUE(NavMesh::SamplePosition(centre + offset, hit, NavMesh::kUnlimited));
      EXPECT_GE(Math::Distance(level(hit.position), centre), 0.9f) << "the nearest point lies outside the widening";
    }
    ASSERT_TRUE(NavMesh::SamplePosition(centre + Vector3(1.6f, 0, 0), hit, NavMesh::kUnlimited));
    EXPECT_LT(Math::Distance(level(hit.position), centre + Vector3(1.6f, 0, 0)), 0.15f)
        << "beyond it the mesh is whole";
  }

  NavMeshAgent* walker = Agent(Vector3(0, 0, 0));
  ASSERT_TRUE(walker->SetDestination(Vector3(-4, 0, 0)));  // the post's centre: snapped to the cut's edge
  Step(kFrame, 40);
  EXPECT_GE(Math::Distance(level(walker->transform()->Position()), Vector3(-4, 0, 0)), 0.9f)
      << "it stops short of the post";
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

TEST_F(NavTest, AThousandAgentsWalkAndTheCrowdShrinksWhenTheyAreGone) {
  Ground(Vector3(50, 1, 50));
  std::vector<NavMeshAgent*> wave;
  for (int i = 0; i < 1000; ++i)
    wave.push_back(Agent(
        Vector3(-19.375f + static_cast<float>(i % 32) * 1.25f, 0, -19.375f + static_cast<float>(i / 32) * 1.25f)));
  EXPECT_EQ(Nav().AgentCount(), 1000u);
  EXPECT_EQ(Nav().CrowdCapacity(), 1024u);  // doubled as they came, no further
  std::vector<Vector3> starts;
  for (NavMeshAgent* a : wave) {
    ASSERT_TRUE(a->isOnNavMesh());
    starts.push_back(a->transform()->Position());
    ASSERT_TRUE(a->SetDestination(starts.back() + Vector3(3, 0, 0)));
  }
  Step(kFrame, 8);
  int walked = 0;
  for (std::size_t i = 0; i < wave.size(); ++i) {
    EXPECT_TRUE(wave[i]->hasPath());
    if (wave[i]->transform()->Position().x - starts[i].x > 1.f) ++walked;
  }
  EXPECT_EQ(walked, 1000);

  // The wave goes but for one, who walks on in the smallest crowd.
  NavMeshAgent* last = wave.back();
  for (std::size_t i = 0; i + 1 < wave.size(); ++i) Destroy(wave[i]->gameObject());
  Step(kFrame);
  EXPECT_EQ(Nav().AgentCount(), 1u);
  EXPECT_EQ(Nav().CrowdCapacity(), static_cast<std::size_t>(NavMeshSystem::kMinCrowdCapacity));
  EXPECT_TRUE(last->hasPath());
  ASSERT_TRUE(last->SetDestination(Vector3(0, 0, 10)));
  Step(kFrame, 40);
  EXPECT_LT(Math::Distance(last->transform()->Position(), Vector3(0, 0, 10)), 0.2f);
}

TEST_F(NavTest, AgentsWalkOnAcrossACrowdRegrowAsIfItHadNotHappened) {
  // Two runs of the same walkers: in one the crowd is big from the start, in the other it grows
  // (8 -> 64 slots) while they walk. The extra agents stand on an island out of the walkers' reach.
  constexpr int kBefore = 3, kFrames = 64, kExtra = 40;
  auto run = [&](bool growWhileWalking) {
    FreshEngine();
    Ground(Vector3(20, 1, 12));
    Ground(Vector3(20, 1, 10), Vector3(0, 0, 25));
    if (!growWhileWalking) Crowd(kExtra, 10, Vector3(-7, 0, 22));
    NavMeshAgent* a = Agent(Vector3(-8, 0, -3));
    NavMeshAgent* b = Agent(Vector3(-8, 0, 3));
    NavMeshAgent* fast = Agent(Vector3(8, 0, 0));
    fast->SetSpeed(5);
    fast->SetRadius(0.4f);
    fast->SetAcceleration(12);
    NavMeshAgent* held = Agent(Vector3(0, 0, -4.5f));
    NavMeshAgent* pushed = Agent(Vector3(-6, 0, -5));
    NavMeshAgent* late = Agent(Vector3(6, 0, 4.5f));
    const std::vector<NavMeshAgent*> walkers{a, b, fast, held, pushed, late};
    // Back on at once: its crowd slot is the first again, its record the last.
    a->SetEnabled(false);
    a->SetEnabled(true);
    EXPECT_TRUE(a->SetDestination(Vector3(8, 0, 3)));
    EXPECT_TRUE(b->SetDestination(Vector3(8, 0, -3)));
    EXPECT_TRUE(fast->SetDestination(Vector3(-8, 0, 0)));
    EXPECT_TRUE(held->SetDestination(Vector3(0, 0, 4.5f)));
    std::vector<std::vector<Vector3>> track;
    for (int frame = 0; frame < kFrames; ++frame) {
      if (frame == 2) held->SetIsStopped(true);
      if (frame == 12) held->SetIsStopped(false);
      if (frame < 20) pushed->SetVelocity(Vector3(2, 0, 0));
      if (frame == kBefore) {
        EXPECT_TRUE(late->SetDestination(Vector3(-6, 0, -4.5f)));  // still to be planned
        std::vector<Seen> before;
        for (NavMeshAgent* w : walkers) before.emplace_back(*w);
        if (growWhileWalking) {
          EXPECT_EQ(Nav().CrowdCapacity(), 8u);
          Crowd(kExtra, 10, Vector3(-7, 0, 22));
          EXPECT_EQ(Nav().CrowdCapacity(), 64u);
        }
        for (std::size_t i = 0; i < walkers.size(); ++i)
          ExpectSame(before[i], Seen(*walkers[i]), "walker " + std::to_string(i));
        EXPECT_TRUE(held->isStopped());
        EXPECT_TRUE(late->pathPending());
      }
      Step(kFrame);
      auto& at = track.emplace_back();
      for (NavMeshAgent* w : walkers) at.push_back(w->transform()->Position());
    }
    for (NavMeshAgent* w : {a, b, fast, held, late}) {
      EXPECT_TRUE(w->hasPath());
      EXPECT_LT(Math::Distance(w->transform()->Position(), w->destination()), 0.2f) << Math::ToString(w->destination());
    }
    return track;
  };
  const auto steady = run(false);
  const auto grown = run(true);
  ASSERT_EQ(steady.size(), grown.size());
  for (std::size_t f = 0; f < steady.size(); ++f)
    for (std::size_t w = 0; w < steady[f].size(); ++w)
      ASSERT_EQ(steady[f][w], grown[f][w]) << "frame " << f << ", walker " << w << ": " << Math::ToString(steady[f][w])
                                           << " vs " << Math::ToString(grown[f][w]);
}

TEST_F(NavTest, PathSearchesInFlightWhenTheCrowdGrowsStillFinish) {
  // A long corridor of small tiles: twelve searches at once keep Detour's path queue busy for
  // several frames. The crowd grows (16 -> 32 slots) while they run; a run without the growth shows
  // where the walkers should be.
  constexpr int kWalkers = 12;
  auto run = [&](bool grow) {
    FreshEngine();
    Ground(Vector3(200, 1, 6), Vector3(0.f), 0.1f);
    Ground(Vector3(20, 1, 10), Vector3(0, 0, 25), 0.1f);
    std::vector<NavMeshAgent*> walkers;
    for (int i = 0; i < kWalkers; ++i) {
      const Vector3 offset(static_cast<float>(i / 4) * 1.2f, 0, -1.8f + static_cast<float>(i % 4) * 1.2f);
      walkers.push_back(Agent(Vector3(-97, 0, 0) + offset));
      EXPECT_TRUE(walkers.back()->SetDestination(Vector3(90, 0, 0) + offset));
    }
    Step(kFrame);
    std::vector<bool> pending;
    for (NavMeshAgent* w : walkers) pending.push_back(w->pathPending());
    EXPECT_GE(std::count(pending.begin(), pending.end(), true), 4) << "the searches should still be running";
    if (grow) {
      Crowd(20, 10, Vector3(-7, 0, 22));
      EXPECT_EQ(Nav().CrowdCapacity(), 32u);
    }
    for (int i = 0; i < kWalkers; ++i) {
      EXPECT_EQ(walkers[i]->pathPending(), pending[i]) << i;
      EXPECT_EQ(walkers[i]->hasPath(), !pending[i]) << i;
    }
    std::vector<std::vector<Vector3>> track;
    for (int f = 0; f < 48; ++f) {
      Step(kFrame);
      auto& at = track.emplace_back();
      for (NavMeshAgent* w : walkers) at.push_back(w->transform()->Position());
    }
    for (NavMeshAgent* w : walkers) {
      EXPECT_FALSE(w->pathPending());
      EXPECT_TRUE(w->hasPath());
      EXPECT_GT(w->remainingDistance(), 150.f);  // the path runs along the whole corridor
    }
    return track;
  };
  // A search in flight starts again in the new crowd's queue, so a full path may come a frame or two
  // later than it would have; the walkers follow their first short paths meanwhile.
  const auto steady = run(false);
  const auto grown = run(true);
  ASSERT_EQ(steady.size(), grown.size());
  for (std::size_t f = 0; f < steady.size(); ++f)
    for (std::size_t w = 0; w < steady[f].size(); ++w)
      ASSERT_LT(Math::Distance(steady[f][w], grown[f][w]), 1.f) << "frame " << f << ", walker " << w;
}

TEST_F(NavTest, AMeshBuiltUnderWaitingAgentsTakesThemAll) {
  const std::vector<NavMeshAgent*> waiting = Crowd(20, 5, Vector3(-3, 0, -3));
  EXPECT_EQ(Nav().AgentCount(), 0u);
  Ground(Vector3(20, 1, 20));
  EXPECT_EQ(Nav().AgentCount(), 20u);
  EXPECT_EQ(Nav().CrowdCapacity(), 32u);
  for (NavMeshAgent* a : waiting) EXPECT_TRUE(a->isOnNavMesh());
}

}  // namespace
}  // namespace dreeve::test
