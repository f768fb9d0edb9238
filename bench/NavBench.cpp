// Agents updated through the navigation layer against a bare Detour crowd on the same mesh, in one
// run: both crowds get the same agents, parameters and destinations and step alternately by the same
// frame time; the bare one copies its positions out as the layer writes its transforms. Each prints
// the cost of a frame and the ratio.
//
// BM_Crowd100_LayerOverDetour: 100 agents on a 60 x 60 floor (the overhead goal: ratio < 1.2).
// BM_CrowdScaling/N: 1, 10, 100 and 1,000 agents at the same density (about 25 square units each),
// the bare crowd made for exactly N agents, so that the frame's growth with N can be read off.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"

namespace {

using namespace dreeve;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.f / 60.f;
constexpr int kFramesPerLeg = 240;  // new destinations every four seconds keep the crowds walking

// Agent i's spot on leg `leg`, on a grid of `side` x `side` unit cells centred on the origin.
Vector3 Spot(int i, int leg, int side) {
  const int k = i * 37 + leg * 101;
  const float half = static_cast<float>(side) * 0.5f;
  return {static_cast<float>(k % side) - half, 0, static_cast<float>((k / side) % side) - half};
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

// `agents` agents spread over a `side` grid on a floor `side` + 10 wide, walked through the layer and
// through a bare crowd made for exactly `agents` agents.
void LayerOverDetour(benchmark::State& state, int agentCount, int side) {
  Log::SetConsoleEnabled(false);
  Engine engine;
  GameObject* level = GameObject::Create("Level");
  level->AddComponent<NavMeshSurface>();
  GameObject* floor = GameObject::Create("Floor", level->transform());
  floor->transform()->SetPosition(Vector3(0, -0.5f, 0));
  const float width = static_cast<float>(side + 10);
  floor->AddComponent<BoxCollider>()->SetSize(Vector3(width, 1, width));
  NavMeshSystem& nav = engine.System<NavMeshSystem>();
  nav.BuildNavMesh();
  auto* mesh = static_cast<dtNavMesh*>(const_cast<void*>(nav.NativeNavMesh()));

  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < agentCount; ++i) {
    GameObject* go = GameObject::Create("Agent");
    go->transform()->SetPosition(Spot(i, 0, side));
    agents.push_back(go->AddComponent<NavMeshAgent>());
  }
  if (nav.AgentCount() != static_cast<std::size_t>(agentCount)) {
    const std::string why =
        std::to_string(nav.AgentCount()) + " of " + std::to_string(agentCount) + " agents are on the mesh";
    std::printf("%d agents: %s\n", agentCount, why.c_str());
    state.SkipWithError(why.c_str());
    return;
  }

  dtCrowd* crowd = dtAllocCrowd();
  crowd->init(agentCount, NavMeshSystem::kMaxAgentRadius, mesh);
  crowd->getEditableFilter(0)->setIncludeFlags(0xffff);
  dtNavMeshQuery* query = dtAllocNavMeshQuery();
  query->init(mesh, 4096);
  const dtCrowdAgentParams params = Params();
  std::vector<int> ids;
  for (int i = 0; i < agentCount; ++i) {
    const Vector3 p = Spot(i, 0, side);
    ids.push_back(crowd->addAgent(&p.x, &params));
  }
  std::vector<Vector3> positions(static_cast<std::size_t>(agentCount));

  auto newLeg = [&](int leg) {
    for (int i = 0; i < agentCount; ++i) {
      const Vector3 target = Spot(i, leg, side);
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
    for (int i = 0; i < agentCount; ++i) {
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
  if (nav.AgentCount() != static_cast<std::size_t>(agentCount)) state.SkipWithError("agents left the mesh");
  const double frames = static_cast<double>(state.iterations());
  const double layerUs = layerSeconds / frames * 1e6, bareUs = bareSeconds / frames * 1e6;
  const double ratio = layerSeconds / bareSeconds;
  state.counters["layer_us"] = layerUs;
  state.counters["detour_us"] = bareUs;
  state.counters["layer_us_per_agent"] = layerUs / agentCount;
  state.counters["overhead_ratio"] = ratio;
  std::printf("%4d agents: layer %9.1f us, Detour %9.1f us per frame (%.2f / %.2f us an agent), ratio %.3f\n",
              agentCount, layerUs, bareUs, layerUs / agentCount, bareUs / agentCount, ratio);
}

void BM_Crowd100_LayerOverDetour(benchmark::State& state) {
  LayerOverDetour(state, 100, 50);
}
BENCHMARK(BM_Crowd100_LayerOverDetour)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_CrowdScaling(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  LayerOverDetour(state, n, std::max(5, static_cast<int>(std::ceil(std::sqrt(25.0 * n)))));
}
BENCHMARK(BM_CrowdScaling)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
