// The fight at scale, on the bundled enemy and projectiles:
//
// BM_Frame200ChasingEnemies: one frame of 200 enemies (machines, selectors, melee, ragdoll bones,
// animators, agents) chasing a target that walks a circle, against a bare Detour crowd of 200
// agents on the same mesh given the same moves (a new move target each frame, as the attack state
// gives its agent). Prints both and the ratio (aim: under 3).
// BM_PhysicsStepWith60Projectiles: the cost of one physics step's share of 60 straight
// projectiles flying among 200 standing enemies, per projectile (the frame with them minus the
// frame without, divided by 60).
// BM_GrenadeBlast: one blast (`GrenadeProjectile::ExplodeAt`) in the middle of 200 enemies.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentCatalog.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/di/ContainerBuilder.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/audio/AudioDatabase.h"
#include "game/audio/AudioService.h"
#include "game/audio/PreferencesAudioSettings.h"
#include "game/combat/CombatRecord.h"
#include "game/combat/EnemyCharacterBrain.h"
#include "game/combat/GrenadeProjectile.h"
#include "game/combat/Projectile.h"
#include "game/combat/TargetForEnemyComponent.h"
#include "game/combat/TargetSelectorForEnemy.h"
#include "game/foundation/commands/AddressableCommandDataBase.h"
#include "game/foundation/commands/CommandRunner.h"
#include "game/foundation/commands/ContainerCommandFactory.h"
#include "game/foundation/injection/AssetProviderService.h"
#include "game/fsm/components/FsmRunner.h"
#include "game/fsm/components/FsmStarter.h"
#include "game/game_flow/CharactersFactory.h"
#include "game/player/CommonHealthBehaviourComponent.h"

namespace {

using namespace dreeve;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.f / 60.f;
constexpr int kEnemies = 200;
const std::filesystem::path kContent = std::filesystem::path(DREEVE_SOURCE_DIR) / "content";

/// An engine on the bundled content with a 60 x 60 floor, the services the combat components are
/// injected with, and 200 enemies on a 20 x 10 grid around the origin.
class Battlefield {
 public:
  Battlefield() : data(std::filesystem::temp_directory_path() / "dreeve-bench-combat") {
    Log::SetConsoleEnabled(false);
    std::filesystem::create_directories(data);
    engine.Info().persistentDataPath = data.string();
    engine.System<PhysicsWorld>().LoadProjectSettings(kContent / "project.json");
    catalog = &engine.System<ContentCatalog>();
    catalog->Open(kContent);
    GameObject* floor = GameObject::Create("Floor");
    floor->transform()->SetPosition(Vector3(0, -0.5f, 0));
    floor->AddComponent<BoxCollider>()->SetSize(Vector3(60, 1, 60));
    floor->AddComponent<NavMeshSurface>();
    engine.System<NavMeshSystem>().BuildNavMesh();

    ContainerBuilder builder;
    builder.Register<Audio::AudioDatabase>().As<Audio::IAudioDatabase>();
    builder.Register<Audio::PreferencesAudioSettings>().As<Audio::IAudioSettings>();
    builder.Register<Audio::AudioService, Audio::IAudioDatabase&, Audio::IAudioSettings&>().As<Audio::IAudioService>();
    builder.Register<Foundation::AssetProviderService, IObjectResolver&>().As<Foundation::IAssetProvider>();
    using namespace TolvarGames::Command;
    builder.Register<Assets::AddressableCommandDataBase>().As<Assets::ICommandAssetDataBase>();
    builder.Register<Container::ContainerCommandFactory, IObjectResolver&, Assets::ICommandAssetDataBase&>()
        .As<Interfaces::ICommandFactory>();
    builder.Register<Implementation::CommandRunner, Interfaces::ICommandFactory&>().As<Interfaces::ICommandRunner>();
    builder.Register<GameFlow::CharactersFactory, IObjectResolver&, Foundation::IAssetProvider&>()
        .As<GameFlow::ICharactersFactory>();
    builder.Register<Combat::CombatRecord>().AsSelf();
    container = builder.Build();

    for (int i = 0; i < kEnemies; ++i) {
      const Vector3 at(-19.f + 2.f * static_cast<float>(i % 20), 0, -9.f + 2.f * static_cast<float>(i / 20));
      GameObject* made = catalog->Instantiate("Enemy", at, Math::Identity());
      container->InjectInjectables(*made);
      enemies.push_back(made->GetComponent<Combat::EnemyCharacterBrain>());
    }
    Tick(2);
  }
  ~Battlefield() {
    container.reset();
    std::filesystem::remove_all(data);
  }

  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Tick(kFrame);
  }
  NavMeshSystem& Nav() { return engine.System<NavMeshSystem>(); }

  std::filesystem::path data;
  Engine engine;
  ContentCatalog* catalog = nullptr;
  std::unique_ptr<Container> container;
  std::vector<Combat::EnemyCharacterBrain*> enemies;
};

Vector3 TargetAt(int frame) {
  const float angle = static_cast<float>(frame) * 0.01f;
  return {8.f * std::cos(angle), 0, 8.f * std::sin(angle)};
}

dtCrowdAgentParams Params() {
  dtCrowdAgentParams p{};
  p.radius = 0.4f;
  p.height = 2;
  p.maxAcceleration = 20;
  p.maxSpeed = 3.5f;
  p.collisionQueryRange = p.radius * 12.f;
  p.pathOptimizationRange = p.radius * 30.f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                  DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  p.separationWeight = 2;
  return p;
}

void BM_Frame200ChasingEnemies(benchmark::State& state) {
  Battlefield field;
  // The target every enemy sees: something with hit points on the player's layer.
  GameObject* target;
  {
    ConstructionBatch batch;  // the hit points are set before the model is made
    target = GameObject::Create("Target");
    target->SetLayer(LayerMask::NameToLayer("Player"));
    target->AddComponent<BoxCollider>()->SetSize(Vector3(0.8f, 2, 0.8f));
    target->AddComponent<Player::CommonHealthBehaviourComponent>()->MaxHp = 100000000;
    target->AddComponent<Combat::TargetForEnemyComponent>();
  }
  for (Combat::EnemyCharacterBrain* enemy : field.enemies) enemy->TargetSelector->targetSelectorRange = 100;
  field.Tick(600);  // every enemy found the target and the crowd has gathered round its circle

  auto* mesh = static_cast<dtNavMesh*>(const_cast<void*>(field.Nav().NativeNavMesh()));
  dtCrowd* crowd = dtAllocCrowd();
  crowd->init(kEnemies, NavMeshSystem::kMaxAgentRadius, mesh);
  crowd->getEditableFilter(0)->setIncludeFlags(0xffff);
  dtNavMeshQuery* query = dtAllocNavMeshQuery();
  query->init(mesh, 4096);
  const dtCrowdAgentParams params = Params();
  std::vector<int> ids;
  for (Combat::EnemyCharacterBrain* enemy : field.enemies) {
    const Vector3 p = enemy->transform()->Position();
    ids.push_back(crowd->addAgent(&p.x, &params));
  }
  std::vector<Vector3> positions(ids.size());

  double gameSeconds = 0, bareSeconds = 0;
  int frame = 0;
  for (auto _ : state) {
    const Vector3 goal = TargetAt(++frame);
    target->transform()->SetPosition(goal);
    const auto t0 = Clock::now();
    field.engine.Tick(kFrame);
    const auto t1 = Clock::now();
    dtPolyRef ref = 0;
    float nearest[3];
    query->findNearestPoly(&goal.x, crowd->getQueryHalfExtents(), crowd->getFilter(0), &ref, nearest);
    for (const int id : ids) crowd->requestMoveTarget(id, ref, nearest);
    crowd->update(kFrame, nullptr);
    for (std::size_t i = 0; i < ids.size(); ++i) {
      const float* p = crowd->getAgent(ids[i])->npos;
      positions[i] = Vector3(p[0], p[1], p[2]);
    }
    const auto t2 = Clock::now();
    gameSeconds += std::chrono::duration<double>(t1 - t0).count();
    bareSeconds += std::chrono::duration<double>(t2 - t1).count();
    benchmark::DoNotOptimize(positions.data());
  }
  int chasing = 0;
  for (Combat::EnemyCharacterBrain* enemy : field.enemies) chasing += enemy->HasTarget() ? 1 : 0;
  dtFreeCrowd(crowd);
  dtFreeNavMeshQuery(query);
  const double frames = static_cast<double>(state.iterations());
  const double gameUs = gameSeconds / frames * 1e6, bareUs = bareSeconds / frames * 1e6;
  state.counters["game_frame_us"] = gameUs;
  state.counters["detour_us"] = bareUs;
  state.counters["ratio"] = gameSeconds / bareSeconds;
  state.counters["chasing"] = chasing;
  std::printf("200 chasing enemies: game frame %.1f us, bare Detour crowd %.1f us, ratio %.2f (%d chasing)\n", gameUs,
              bareUs, gameSeconds / bareSeconds, chasing);
}
BENCHMARK(BM_Frame200ChasingEnemies)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_PhysicsStepWith60Projectiles(benchmark::State& state) {
  Battlefield field;
  // Standing enemies: the frame is their bodies and the projectiles among them.
  for (Combat::EnemyCharacterBrain* enemy : field.enemies) {
    enemy->fsmStarter->autoStart = false;
    enemy->GetComponent<TolvarGames::Velmora::Core::Components::FsmRunner>()->SetEnabled(false);
    enemy->GetComponent<NavMeshAgent>()->SetEnabled(false);
  }
  field.Tick(2);
  constexpr int kProjectiles = 60;
  std::vector<Ref<Combat::Projectile>> flying;
  int fired = 0;
  const auto refill = [&] {
    std::erase_if(flying, [](const Ref<Combat::Projectile>& p) { return !p; });
    while (static_cast<int>(flying.size()) < kProjectiles) {
      // Across the grid of enemies along x, in rows between them and through them.
      const int n = fired++;
      const Vector3 from(-24, 1, -9.f + static_cast<float>(n % 19));
      GameObject* made = field.catalog->Instantiate("Projectile_Simple", from, Math::Identity());
      field.container->InjectInjectables(*made);
      auto* projectile = made->GetComponent<Combat::Projectile>();
      projectile->SetProjectileSettings(0, 10, 0);
      projectile->randomDirectionAngleHorizontal = 0;
      projectile->existingTime = 5;
      projectile->SetTargetPosition(from + Vector3(50, 0, 0), 1);
      projectile->Shot();
      flying.emplace_back(projectile);
    }
  };

  // Each iteration: 30 frames without the projectiles, then 30 with them (their objects made
  // outside the timing), so that both see the same world; the iteration's time is a frame with.
  constexpr int kBlock = 30;
  double without = 0, with = 0;
  for (auto _ : state) {
    for (const Ref<Combat::Projectile>& p : flying)
      if (p) DestroyImmediate(p->gameObject());
    flying.clear();
    for (int frame = 0; frame < kBlock; ++frame) {
      const auto t0 = Clock::now();
      field.engine.Tick(kFrame);
      without += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    double block = 0;
    for (int frame = 0; frame < kBlock; ++frame) {
      refill();
      const auto t0 = Clock::now();
      field.engine.Tick(kFrame);
      block += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    with += block;
    state.SetIterationTime(block / kBlock);
  }
  const double frames = static_cast<double>(state.iterations()) * kBlock;
  const double withUs = with / frames * 1e6;
  const double withoutUs = without / frames * 1e6;
  const double perProjectile = (withUs - withoutUs) / kProjectiles;
  state.counters["frame_with_us"] = withUs;
  state.counters["frame_without_us"] = withoutUs;
  state.counters["us_per_projectile"] = perProjectile;
  std::printf("60 projectiles among 200 enemies: frame %.1f us with, %.1f us without: %.2f us a projectile a step\n",
              withUs, withoutUs, perProjectile);
}
BENCHMARK(BM_PhysicsStepWith60Projectiles)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_GrenadeBlast(benchmark::State& state) {
  Battlefield field;
  for (Combat::EnemyCharacterBrain* enemy : field.enemies)
    enemy->GetComponent<TolvarGames::Velmora::Core::Components::FsmRunner>()->SetEnabled(false);
  field.Tick(2);
  const int mask = LayerMask::GetMask({"Enemy"});
  int hits = 0;
  for (auto _ : state) {
    // No damage and no stun: the same enemies are hit every time.
    hits = Combat::GrenadeProjectile::ExplodeAt(Vector3(0, 0.5f, 0), 3, mask, 0, 0);
    benchmark::DoNotOptimize(hits);
  }
  state.counters["enemies_hit"] = hits;
  std::printf("one grenade blast among 200 enemies: %d hit\n", hits);
}
BENCHMARK(BM_GrenadeBlast)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
