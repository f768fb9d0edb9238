// A sphere overlap through the physics layer against the same query made on Bullet directly, in one
// run: both worlds hold the same 400 colliders, both queries filter by the same layer mask into a
// buffer of 20, and they alternate so that both see the same machine state. Prints the ratio.
//
// Then the frame cost of a level strewn with idle pieces (a static sphere trigger each, no body) and
// one kinematic player walking among them, for 1,000 to 10,000 pieces: a whole `Engine::Tick` of a
// 60 Hz frame with its physics step, in total and per piece, so that growth with the count shows;
// and the physics system's own part of it (its fixed steps, averaged over the frames).
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using namespace dreeve;
using Clock = std::chrono::steady_clock;

constexpr int kGrid = 20;
constexpr int kBatch = 64;
constexpr int kMask = 0b0111;  // three of the four layers in use

struct DirectCallback : btCollisionWorld::ContactResultCallback {
  std::array<const btCollisionObject*, 20>* out = nullptr;
  const btCollisionObject* self = nullptr;
  const btCollisionObject* last = nullptr;
  int count = 0;
  unsigned mask = 0;
  bool needsCollision(btBroadphaseProxy* p) const override {
    if (count >= 20) return false;
    const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
    return ((mask >> o->getUserIndex()) & 1u) != 0;
  }
  btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    const btCollisionObject* o = w0->getCollisionObject() == self ? w1->getCollisionObject() : w0->getCollisionObject();
    if (o == last || count >= 20) return 0;
    last = o;
    (*out)[count++] = o;
    return 0;
  }
};

void BM_SphereOverlap_LayerOverBullet(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Engine engine;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btCollisionWorld direct(&dispatcher, &broadphase, &config);
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  for (int x = 0; x < kGrid; ++x) {
    for (int z = 0; z < kGrid; ++z) {
      const int i = x * kGrid + z;
      const Vector3 at(static_cast<float>(x), 0, static_cast<float>(z));
      GameObject* go = GameObject::Create("C" + std::to_string(i));
      go->SetLayer(i % 4);
      go->transform()->SetPosition(at);
      auto obj = std::make_unique<btCollisionObject>();
      if (i % 2 == 0) {
        go->AddComponent<SphereCollider>()->SetRadius(0.4f);
        shapes.push_back(std::make_unique<btSphereShape>(0.4f));
      } else {
        go->AddComponent<BoxCollider>()->SetSize(Vector3(0.6f));
        auto box = std::make_unique<btBoxShape>(btVector3(0.3f, 0.3f, 0.3f));
        box->setMargin(0.04f);
        shapes.push_back(std::move(box));
      }
      obj->setCollisionShape(shapes.back().get());
      obj->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
      obj->setUserIndex(i % 4);
      direct.addCollisionObject(obj.get());
      objects.push_back(std::move(obj));
    }
  }
  Physics::SyncTransforms();
  std::array<Vector3, kBatch> points;
  for (int k = 0; k < kBatch; ++k)
    points[k] = Vector3(static_cast<float>((k * 7) % kGrid) + 0.3f, 0.1f, static_cast<float>((k * 11) % kGrid) + 0.6f);

  std::array<Ref<Collider>, 20> layerOut;
  std::array<const btCollisionObject*, 20> directOut{};
  double layerSeconds = 0, directSeconds = 0;
  long hitsLayer = 0, hitsDirect = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (const Vector3& p : points) hitsLayer += Physics::OverlapSphereNonAlloc(p, 1.5f, layerOut, kMask);
    const auto t1 = Clock::now();
    for (const Vector3& p : points) {
      btSphereShape sphere(1.5f);
      btCollisionObject probe;
      probe.setCollisionShape(&sphere);
      probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
      DirectCallback cb;
      cb.out = &directOut;
      cb.self = &probe;
      cb.mask = kMask;
      direct.contactTest(&probe, cb);
      hitsDirect += cb.count;
    }
    const auto t2 = Clock::now();
    layerSeconds += std::chrono::duration<double>(t1 - t0).count();
    directSeconds += std::chrono::duration<double>(t2 - t1).count();
    benchmark::DoNotOptimize(layerOut);
    benchmark::DoNotOptimize(directOut);
  }
  for (auto& o : objects) direct.removeCollisionObject(o.get());
  if (hitsLayer != hitsDirect) state.SkipWithError("the two queries found different colliders");
  const double queries = static_cast<double>(state.iterations()) * kBatch;
  const double ratio = layerSeconds / directSeconds;
  state.counters["layer_us"] = layerSeconds / queries * 1e6;
  state.counters["bullet_us"] = directSeconds / queries * 1e6;
  state.counters["overhead_ratio"] = ratio;
  std::printf("sphere overlap: layer %.3f us, Bullet %.3f us, overhead ratio %.3f (goal < 1.2)\n",
              layerSeconds / queries * 1e6, directSeconds / queries * 1e6, ratio);
}
BENCHMARK(BM_SphereOverlap_LayerOverBullet)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// Counts the pieces the player walks into, so that runs can be compared for the same events.
class PickupCounter final : public Component {
 public:
  long enters = 0, stays = 0, exits = 0;

 protected:
  void OnTriggerEnter(Collider*) override { ++enters; }
  void OnTriggerStay(Collider*) override { ++stays; }
  void OnTriggerExit(Collider*) override { ++exits; }
};

// Two systems around the physics system's step time it, so that the physics share of the frame shows
// apart from the engine's own walk over the components.
class PhysicsClockStart final : public EngineSystem {
 public:
  static constexpr int kOrder = SystemOrder::Physics - 1;
  void FixedStep() override { started = Clock::now(); }
  Clock::time_point started;
};
class PhysicsClockStop final : public EngineSystem {
 public:
  static constexpr int kOrder = SystemOrder::Physics + 1;
  void FixedStep() override { seconds += std::chrono::duration<double>(Clock::now() - start->started).count(); }
  const PhysicsClockStart* start = nullptr;
  double seconds = 0;
};

constexpr float kFrame = 1.f / 60.f;
constexpr int kWarmFrames = 30;
constexpr int kFrames = 600;  // ten seconds of play per count

void BM_Frame_IdleTriggerPieces(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  const int pieces = static_cast<int>(state.range(0));
  Engine engine;
  PhysicsWorld& world = engine.System<PhysicsWorld>();
  PhysicsClockStop& physicsClock = engine.System<PhysicsClockStop>();
  physicsClock.start = &engine.System<PhysicsClockStart>();
  world.LoadProjectSettings(std::string(DREEVE_SOURCE_DIR) + "/content/project.json");
  const int material = world.Settings().NameToLayer("Material");
  const int playerLayer = world.Settings().NameToLayer("Player");
  // Pieces lie on a square grid a metre apart (the density stays the same as the count grows).
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(pieces))));
  for (int i = 0; i < pieces; ++i) {
    GameObject* go = GameObject::Create("Piece");
    go->SetLayer(material);
    go->transform()->SetPosition(Vector3(static_cast<float>(i % side), 0.3f, static_cast<float>(i / side)));
    auto* sphere = go->AddComponent<SphereCollider>();
    sphere->SetRadius(0.3f);
    sphere->SetIsTrigger(true);
  }
  GameObject* player = GameObject::Create("Player");
  player->SetLayer(playerLayer);
  auto* capsule = player->AddComponent<CapsuleCollider>();
  capsule->SetRadius(0.4f);
  capsule->SetHeight(1.8f);
  capsule->SetCenter(Vector3(0, 0.9f, 0));
  player->AddComponent<Rigidbody>()->SetIsKinematic(true);
  auto* counter = player->AddComponent<PickupCounter>();

  // The player walks a circle through the middle of the field at 4 m/s, moved by its transform as
  // a character controller does it.
  const float middle = static_cast<float>(side - 1) * 0.5f;
  const float radius = std::min(middle * 0.8f, 12.f);
  int frame = 0;
  auto walk = [&] {
    const float angle = static_cast<float>(frame++) * kFrame * 4.f / radius;
    player->transform()->SetPosition(Vector3(middle + radius * std::cos(angle), 0, middle + radius * std::sin(angle)));
    engine.Tick(kFrame);
  };
  for (int i = 0; i < kWarmFrames; ++i) walk();
  counter->enters = counter->stays = counter->exits = 0;
  physicsClock.seconds = 0;

  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    walk();
    seconds += std::chrono::duration<double>(Clock::now() - t0).count();
  }
  const double frames = static_cast<double>(state.iterations());
  const double frameMs = seconds / frames * 1e3;
  const double physicsMs = physicsClock.seconds / frames * 1e3;
  state.counters["frame_ms"] = frameMs;
  state.counters["per_piece_ns"] = frameMs * 1e6 / pieces;
  state.counters["physics_ms"] = physicsMs;
  state.counters["physics_per_piece_ns"] = physicsMs * 1e6 / pieces;
  state.counters["enters"] = static_cast<double>(counter->enters);
  std::printf(
      "idle trigger pieces %6d: frame %7.3f ms = %6.1f ns per piece; physics step %7.3f ms = %6.1f ns per piece "
      "(enters %ld, stays %ld, exits %ld)\n",
      pieces, frameMs, frameMs * 1e6 / pieces, physicsMs, physicsMs * 1e6 / pieces, counter->enters, counter->stays,
      counter->exits);
}
BENCHMARK(BM_Frame_IdleTriggerPieces)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(10000)
    ->Iterations(kFrames)
    ->Unit(benchmark::kMillisecond);

}  // namespace
