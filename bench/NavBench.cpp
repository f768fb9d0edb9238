// 100 agents updated through the navigation layer against a bare Detour crowd on the same mesh, in
// one run: both crowds get the same agents, parameters and destinations and step alternately by the
// same frame time; the bare one copies its positions out as the layer writes its transforms. Prints
// the ratio.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"

namespace {

using namespace dreeve;
using Clock = std::chrono::steady_clock;

constexpr int kAgents = 100;
constexpr float kFrame = 1.f / 60.f;
constexpr int kFramesPerLeg = 240;  // new destinations every four seconds keep the crowds walking

Vector3 Spot(int i, int leg) {
  const int k = i * 37 + leg * 101;
  return {static_cast<float>(k % 50) - 25.f, 0, static_cast<float>((k / 50) % 50) - 25.f};
}

dtCrowdAgentParams Params() {
  dtCrowdAgentParams p{};
  p.radius = 0.5f;
  p.height = 2;
  p.maxAcceleration = 8;
  p.maxSpeed = 3.5f;
  p.collisionQueryRange = p.radius * 12.f;
  p.pathOptimizationRange = p.radius * 30.f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                  DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  p.separationWeight = 2;
  return p;
}

void BM_Crowd100_LayerOverDetour(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Engine engine;
  GameObject* level = GameObject::Create("Level");
  level->AddComponent<NavMeshSurface>();
  GameObject* floor = GameObject::Create("Floor", level->transform());
  floor->transform()->SetPosition(Vector3(0, -0.5f, 0));
  floor->AddComponent<BoxCollider>()->SetSize(Vector3(60, 1, 60));
  NavMeshSystem& nav = engine.System<NavMeshSystem>();
  nav.BuildNavMesh();
  auto* mesh = static_cast<dtNavMesh*>(const_cast<void*>(nav.NativeNavMesh()));

  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < kAgents; ++i) {
    GameObject* go = GameObject::Create("Agent");
    go->transform()->SetPosition(Spot(i, 0));
    agents.push_back(go->AddComponent<NavMeshAgent>());
  }

  dtCrowd* crowd = dtAllocCrowd();
  crowd->init(NavMeshSystem::kMaxAgents, NavMeshSystem::kMaxAgentRadius, mesh);
  crowd->getEditableFilter(0)->setIncludeFlags(0xffff);
  dtNavMeshQuery* query = dtAllocNavMeshQuery();
  query->init(mesh, 4096);
  const dtCrowdAgentParams params = Params();
  std::vector<int> ids;
  for (int i = 0; i < kAgents; ++i) {
    const Vector3 p = Spot(i, 0);
    ids.push_back(crowd->addAgent(&p.x, &params));
  }
  std::vector<Vector3> positions(kAgents);

  auto newLeg = [&](int leg) {
    for (int i = 0; i < kAgents; ++i) {
      const Vector3 target = Spot(i, leg);
      agents[static_cast<std::size_t>(i)]->SetDestination(target);
      dtPolyRef ref = 0;
      float nearest[3];
      query->findNearestPoly(&target.x, crowd->getQueryHalfExtents(), crowd->getFilter(0), &ref, nearest);
      crowd->requestMoveTarget(ids[static_cast<std::size_t>(i)], ref, nearest);
    }
  };

  engine.TimeData().deltaTime = kFrame;
  double layerSeconds = 0, bareSeconds = 0;
  int frame = 0, leg = 0;
  for (auto _ : state) {
    if (frame++ % kFramesPerLeg == 0) newLeg(++leg);
    const auto t0 = Clock::now();
    nav.Update();
    const auto t1 = Clock::now();
    crowd->update(kFrame, nullptr);
    for (int i = 0; i < kAgents; ++i) {
      const float* p = crowd->getAgent(ids[static_cast<std::size_t>(i)])->npos;
      positions[static_cast<std::size_t>(i)] = Vector3(p[0], p[1], p[2]);
    }
    const auto t2 = Clock::now();
    layerSeconds += std::chrono::duration<double>(t1 - t0).count();
    bareSeconds += std::chrono::duration<double>(t2 - t1).count();
    benchmark::DoNotOptimize(positions.data());
  }
  dtFreeCrowd(crowd);
  dtFreeNavMeshQuery(query);
  if (nav.AgentCount() != kAgents) state.SkipWithError("not every agent is on the mesh");
  const double frames = static_cast<double>(state.iterations());
  const double ratio = layerSeconds / bareSeconds;
  state.counters["layer_us"] = layerSeconds / frames * 1e6;
  state.counters["detour_us"] = bareSeconds / frames * 1e6;
  state.counters["overhead_ratio"] = ratio;
  std::printf("100 agents: layer %.1f us, Detour %.1f us per frame, overhead ratio %.3f (goal < 1.2)\n",
              layerSeconds / frames * 1e6, bareSeconds / frames * 1e6, ratio);
}
BENCHMARK(BM_Crowd100_LayerOverDetour)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
