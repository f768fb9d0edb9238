// The mining's hot paths on the real platform, in one program:
// - one look of the player for something to mine (`PlayerInteractionComponent::CheckForInteractables`)
//   with 30 candidates in its cone: the cone's sphere query and angle test, the candidates' lookup,
//   the interact command's sort and its walk down all 30 (none can be mined with the owned axe, the
//   longest walk), with every allocation counted (the goal is none);
// - one whole frame (`Engine::Tick` at 60 Hz, its physics step included) of a level with 200
//   pieces, a third jumping onto the mesh, a third lying (tilted, spinning, their lifetime counting)
//   and a third flying to a walking player, their moves lengthened so that the mix holds while it is
//   measured;
// - one piece taken from its pool and given back (`IInstancePoolService::GetAsync` of a live pool,
//   then `Release`), with its allocations.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/support/AllocationCount.h"
#include "engine/content/ContentCatalog.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/di/ContainerBuilder.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/audio/AudioDatabase.h"
#include "game/audio/AudioService.h"
#include "game/audio/PreferencesAudioSettings.h"
#include "game/contracts/ICharacterState.h"
#include "game/contracts/ICharactersFactory.h"
#include "game/contracts/IPlayerCharacterBrain.h"
#include "game/foundation/commands/AddressableCommandDataBase.h"
#include "game/foundation/commands/CommandRunner.h"
#include "game/foundation/commands/ContainerCommandFactory.h"
#include "game/foundation/components/ConeCasterComponent.h"
#include "game/foundation/pools/InstancePoolService.h"
#include "game/game_data/BalanceAsset.h"
#include "game/mining/BackpackService.h"
#include "game/mining/IReqiuredToolInteractableObject.h"
#include "game/mining/MaterialFactory.h"
#include "game/mining/PickupMaterialsCommand.h"
#include "game/mining/PlayerInteractionComponent.h"
#include "game/mining/SpawnMaterialCommand.h"
#include "game/player/EquipmentService.h"
#include "game/save_load/ProgressService.h"
#include "game/save_load/records/BackpackStateData.h"

namespace {

using namespace dreeve;
using Clock = std::chrono::steady_clock;
using TolvarGame::Balance::Halvern::ToolType;

/// Something minable that the owned axe is too weak for.
class Candidate : public Component, public Mining::IReqiuredToolInteractableObject {
 public:
  // The search benchmark sets this to (i * 7919) % 31. As 7919 leaves 14 when divided by 31,
  // candidates 0, 1, 2 and 3 get 0, 14, 28 and 11. The 30 values are all different and out of
  // order, so sorting by priority has real work and no ties.
  int priority = 0;
  int InteractionPriority() const override { return priority; }
  ToolType RequiredToolType() const override { return ToolType::Axe; }
  // Must stay above the Power of 1 that `MiningWorld` writes for Axe1. At 1 or less the owned axe
  // would no longer be too weak, and a look could end in a swing.
  int RequiredToolPower() const override { return 5; }
  // True, so that the refusal comes from the tool's power and not from the candidate itself.
  bool CanInteract() override { return true; }
  void SetInteractionEnabled(bool) override {}
};

// Answers as a character that is alive, not stunned and free to act, so the state is never what
// stops a look from mining. Movement, animator, transform and health are null, so it suits only
// code paths that do not follow those pointers.
class ReadyState final : public Player::ICharacterState {
 public:
  bool CanStartAction() override { return true; }
  Player::ICharacterMovement* Movement() override { return nullptr; }
  Player::ICharacterAnimator* Animator() override { return nullptr; }
  dreeve::Transform* Transform() override { return nullptr; }
  bool IsDead() override { return false; }
  bool IsStunned() override { return false; }
  void Initialize(std::shared_ptr<Player::IHealthBehaviour>) override {}
  void StartMining(int) override {}
  void ApplyDamage(int) override {}
  void RestoreHp() override {}
  void SetStun(float) override {}
  void SetAttack(bool) override {}
  std::shared_ptr<Player::IHealthBehaviour> HealthBehaviour() const override { return nullptr; }
};

// Stands in for the player's control. `StartMine` only counts, which lets the search benchmark
// prove afterwards that no candidate was mined. The state is a member, so the pointer from `State`
// is valid as long as this component lives.
class Brain : public Component, public Player::IPlayerCharacterBrain {
 public:
  ReadyState state;
  int swings = 0;
  Player::ICharacterState* State() override { return &state; }
  GameObject* SceneObject() override { return gameObject(); }
  void SetBrainEnabled(bool) override {}
  bool CanStartAttack() override { return false; }
  void StartAttack() override {}
  Combat::WeaponData* EquippedWeapon() override { return nullptr; }
  void ChangeCurrentWeapon(Combat::WeaponData*, bool) override {}
  void ChangeCurrentWeapon(Combat::WeaponData*) override {}
  void StartMine(const TolvarGame::Balance::Halvern::ToolObjectAsset&) override { ++swings; }
};

// Hands out whatever player a benchmark puts in `player`; creating and destroying do nothing. It
// starts empty, and only the frame benchmark fills it, because its pieces need somebody to fly to.
class Seat final : public GameFlow::ICharactersFactory {
 public:
  Player::ICharacterBrain* Player() override { return player.Get(); }
  void CreatePlayer() override {}
  void DestroyPlayer() override {}
  Ref<Player::ICharacterBrain> player;
};

/// An engine on a content folder of its own (a piece template, its material, the axe, the
/// constants), a 60 x 60 walkable ground and the mining's global services, as the game builds them.
class MiningWorld {
 public:
  // The process id in the folder's name keeps two runs at the same time apart. Within one process
  // every world uses the same path, so only one `MiningWorld` may exist at a time.
  MiningWorld()
      : folder(std::filesystem::temp_directory_path() / ("dreeve-mining-bench-" + std::to_string(::getpid()))) {
    // Clears what an aborted run with the same process id may have left, so the catalog starts
    // from known files.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "data");
    Write("Wood", "template", R"({"name": "Wood", "layer": 9, "components": [
        {"type": "SphereCollider", "enabled": false, "radius": 0.3, "isTrigger": true},
        {"type": "MaterialInteractionObject", "targetCollider": {"ref": "#SphereCollider"},
         "view": {"ref": "View#MaterialInteractionObjectView"}},
        {"type": "LifetimeObject"}],
      "children": [{"name": "View", "components": [{"type": "MaterialInteractionObjectView"}]}]})");
    Write(
        "Material_Wood", "asset",
        R"({"type": "MaterialObjectAsset", "value": {"Id": "Wood", "BackpackUse": 0}, "interactablePrefabRef": {"asset": "Wood"}})");
    Write("Tool_Axe", "asset", R"({"type": "ToolObjectAsset", "value": {"Id": "Axe1", "Type": "Axe", "Power": 1}})");
    Write("Constants", "asset", R"({"type": "ConstantObjectAsset", "value": {"Id": "Constants", "BackpackStart": 20,
        "MaterialLifetime": 1000000}})");
    Write("AudioMixer", "asset", R"({"type": "AudioMixer", "groups": [{"path": "Master"}, {"path": "Master/Music"},
        {"path": "Master/Sounds"}]})");
    // Has to follow the last `Write`, which collects the entries, and come before `Open`. The
    // temporary stream closes at the end of the statement, so the file is complete when it is
    // read.
    std::ofstream(folder / "catalog.json") << "{\"entries\": [" << entries << "]}";

    Log::SetConsoleEnabled(false);
    engine = std::make_unique<Engine>();
    // Set before the services are made, so that what is kept under this path lands in the
    // temporary folder and goes away with it.
    engine->Info().persistentDataPath = (folder / "data").string();
    // The path is fixed when the program is compiled, so the source tree must still be there when
    // it runs.
    engine->System<PhysicsWorld>().LoadProjectSettings(std::filesystem::path(DREEVE_SOURCE_DIR) /
                                                       "content/project.json");
    auto& catalog = engine->System<ContentCatalog>();
    catalog.Open(folder);
    auto balance = std::make_unique<GameData::BalanceAsset>();
    for (const char* key : {"Material_Wood", "Tool_Axe", "Constants"})
      balance->AddAsset(catalog.LoadAsset<GameData::BalanceDataAsset>(key));

    using namespace TolvarGames::Command;
    // Registration order does not matter here, as nothing is resolved before `Build`:
    // `MaterialFactory` names `MiningStatistics`, which is registered after it.
    ContainerBuilder builder;
    builder.Register<SaveLoad::ProgressService>().As<SaveLoad::IProgressService>();
    // Ownership of the balance passes on here, so its assets have to be added beforehand.
    builder.RegisterInstance(std::move(balance)).As<GameData::IAssetBalance, GameData::IBalance>();
    builder.Register<Foundation::InstancePoolService>().As<Foundation::IInstancePoolService>();
    builder.Register<Audio::AudioDatabase>().As<Audio::IAudioDatabase>();
    builder.Register<Audio::PreferencesAudioSettings>().As<Audio::IAudioSettings>();
    builder.Register<Audio::AudioService, Audio::IAudioDatabase&, Audio::IAudioSettings&>().As<Audio::IAudioService>();
    builder.Register<Assets::AddressableCommandDataBase>().As<Assets::ICommandAssetDataBase>();
    builder.Register<Container::ContainerCommandFactory, IObjectResolver&, Assets::ICommandAssetDataBase&>()
        .As<Interfaces::ICommandFactory>();
    builder.Register<Implementation::CommandRunner, Interfaces::ICommandFactory&>().As<Interfaces::ICommandRunner>();
    builder.Register<Player::EquipmentService, SaveLoad::IProgressService&, GameData::IBalance&>()
        .As<Player::IEquipmentService>();
    // `AsSelf` is needed besides the interface because the concrete type is resolved below to set
    // its state; `MaterialFactory` has it for `PiecesOut`.
    builder.Register<Mining::BackpackService, SaveLoad::IProgressService&, GameData::IBalance&>()
        .As<Mining::IBackpackService>()
        .AsSelf();
    builder.RegisterInstance(seat).As<GameFlow::ICharactersFactory>();
    builder
        .Register<Mining::MaterialFactory, Foundation::IInstancePoolService&, GameData::IAssetBalance&,
                  Interfaces::ICommandRunner&, GameFlow::ICharactersFactory&, Mining::MiningStatistics*>()
        .As<Mining::IMaterialsFactory>()
        .AsSelf();
    builder.Register<Mining::MiningStatistics>();
    container = builder.Build();
    // Takes the Id inside the asset's value, not the catalog key `Tool_Axe`.
    container->Resolve<Player::IEquipmentService>().AddTool("Axe1");
    auto& backpack = container->Resolve<Mining::BackpackService>();
    backpack.InitDefaultState();
    (void)backpack.SetStateAsync(std::make_shared<Script::SaveLoad::StateObjectsData::BackpackStateData>());

    // The box is 1 high and centred at y = -0.5, so its top lies at y = 0 and it spans -30 to 30
    // in x and z. It has to exist, as a child of the surface's object, before the mesh is built.
    GameObject* level = GameObject::Create("Ground");
    level->AddComponent<NavMeshSurface>();
    GameObject* floor = GameObject::Create("Floor", level->transform());
    floor->transform()->SetPosition(Vector3(0, -0.5f, 0));
    floor->AddComponent<BoxCollider>()->SetSize(Vector3(60, 1, 60));
    engine->System<NavMeshSystem>().BuildNavMesh();
  }
  // Services go first, then the engine they were built on, then the folder. The explicit resets
  // matter: members are destroyed only after this body, when the folder would already be gone.
  ~MiningWorld() {
    container->Dispose();
    container.reset();
    engine.reset();
    std::filesystem::remove_all(folder);
  }

  TolvarGames::Command::Interfaces::ICommandRunner& Runner() {
    return container->Resolve<TolvarGames::Command::Interfaces::ICommandRunner>();
  }
  // Gives access to a command's settings. Changing them affects later runs only because the
  // factory hands the runner the same object. The cast is to a reference, so a command of another
  // type throws `std::bad_cast` instead of giving null.
  template <class T>
  T& Command() {
    return dynamic_cast<T&>(container->Resolve<TolvarGames::Command::Interfaces::ICommandFactory>().GetCommand(
        TolvarGames::Command::Interfaces::CommandType::Of<T>()));
  }
  // The step is fixed and independent of the wall clock: 60 frames are one second of game time
  // however long they take.
  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine->Tick(1.f / 60.f);
  }

  std::filesystem::path folder;
  std::unique_ptr<Engine> engine;
  Seat seat;
  std::unique_ptr<Container> container;

 private:
  // Stores one content file and its catalog entry: key Wood of kind template becomes Wood.json,
  // listed under that name. Nothing is escaped, so keys and kinds must not hold quotes or
  // backslashes. The comma goes before every entry but the first.
  void Write(const std::string& key, const std::string& kind, const std::string& json) {
    std::ofstream(folder / (key + ".json")) << json;
    if (!entries.empty()) entries += ", ";
    entries += "{\"key\": \"" + key + "\", \"kind\": \"" + kind + "\", \"file\": \"" + key + ".json\"}";
  }
  std::string entries;
};

void BM_CheckForInteractables_30InCone(benchmark::State& state) {
  MiningWorld world;
  GameObject* player = GameObject::Create("Player");
  // Kept inactive until the mask, range, buffer limit and caster are set, so that the components
  // first become active fully configured.
  player->SetActive(false);
  auto* caster = player->AddComponent<Foundation::ConeCasterComponent>();
  caster->layerMask.value = LayerMask::GetMask({"Interactable"});
  caster->interactRange = 2;
  // Equal to the number of candidates; a smaller limit would cut the cast short and trip the check
  // below.
  caster->maxCachedCollidersAmount = 30;
  auto* look = player->AddComponent<Mining::PlayerInteractionComponent>();
  look->coneCaster = caster;
  auto* brain = player->AddComponent<Brain>();
  player->SetActive(true);
  // Gives the look its services, which it needs before its first search.
  world.container->Inject(*look);
  for (int i = 0; i < 30; ++i) {
    GameObject* object = GameObject::Create("Candidate" + std::to_string(i));
    object->SetLayer(LayerMask::NameToLayer("Interactable"));
    // x runs from -0.6 to 0.56 at z = 1.2. The farthest centre is about 1.34 away and 27 degrees
    // off the forward axis, well inside the range of 2.
    object->transform()->SetPosition(Vector3(-0.6f + 0.04f * static_cast<float>(i), 0, 1.2f));
    object->AddComponent<CapsuleCollider>()->SetRadius(0.2f);
    object->AddComponent<Candidate>()->priority = (i * 7919) % 31;
  }
  // Only 1 away, so within range, but in the opposite direction: the angle test has to reject it.
  GameObject* outside = GameObject::Create("Behind");
  outside->SetLayer(LayerMask::NameToLayer("Interactable"));
  outside->transform()->SetPosition(Vector3(0, 0, -1));
  outside->AddComponent<CapsuleCollider>();
  world.Tick(2);
  // Brings the colliders to their objects' current positions, as the queries below run outside a
  // physics step.
  Physics::SyncTransforms();
  look->CheckForInteractables(*brain);  // warm: the command is made and injected
  if (caster->Cast().size() != 30u) state.SkipWithError("the cone does not hold the 30 candidates");

  long long allocated = 0, searches = 0;
  double seconds = 0;
  for (auto _ : state) {
    // The counter is read before the clock starts and again after it stops, so reading it adds
    // nothing to the measured time.
    const long long before = dreeve::bench::AllocationCount();
    const auto start = Clock::now();
    look->CheckForInteractables(*brain);
    const auto end = Clock::now();
    allocated += dreeve::bench::AllocationCount() - before;
    const double elapsed = std::chrono::duration<double>(end - start).count();
    state.SetIterationTime(elapsed);
    seconds += elapsed;
    ++searches;
  }
  // A swing would mean that the walk found something to mine and was not the full one.
  if (brain->swings != 0) state.SkipWithError("a candidate was mined");
  // For example, 1,000 searches in 0.005 seconds give 5 us each.
  state.counters["us_per_search"] = seconds * 1e6 / static_cast<double>(searches);
  state.counters["allocations_per_search"] = static_cast<double>(allocated) / static_cast<double>(searches);
}
BENCHMARK(BM_CheckForInteractables_30InCone)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_FrameWith200Pieces(benchmark::State& state) {
  MiningWorld world;
  GameObject* player = GameObject::Create("Player");
  player->SetLayer(LayerMask::NameToLayer("Player"));
  player->transform()->SetPosition(Vector3(0, 0, -20));
  player->AddComponent<Rigidbody>()->SetIsKinematic(true);
  auto* capsule = player->AddComponent<CapsuleCollider>();
  capsule->SetCenter(Vector3(0, 1, 0));
  capsule->SetRadius(0.4f);
  auto* brain = player->AddComponent<Brain>();
  // Filled before any command runs, so that the player is known when pieces start to move.
  world.seat.player = Ref<Player::ICharacterBrain>(brain);

  // Long moves, so that the mix of jumping, lying and flying pieces holds while it is measured.
  world.Command<Mining::SpawnMaterialCommand>().jumpDuration = 1e5f;
  world.Command<Mining::PickupMaterialsCommand>().moveToPlayerDuration = 1e5f;
  auto material = world.container->Resolve<GameData::IAssetBalance>()
                      .GetObjectAsset<TolvarGame::Balance::Halvern::MaterialObjectAsset>("Wood");
  auto& factory = world.container->Resolve<Mining::MaterialFactory>();
  std::vector<Mining::MaterialInteractionObject*> lying, toFly;
  for (int i = 0; i < 200; ++i) {
    // 20 columns and 10 rows, 1.5 apart. Piece 47 is in column 7 and row 2, so it lies at x =
    // -4.5, z = -4. The whole grid stays on the floor.
    const Vector3 at(static_cast<float>(i % 20) * 1.5f - 15.f, 0.4f, static_cast<float>(i / 20) * 1.5f - 7.f);
    // The remainder splits the pieces into 67 jumping, 67 lying and 66 flying.
    if (i % 3 == 0) {
      world.Runner().Execute<Mining::SpawnMaterialCommand>(
          Mining::SpawnMaterialPayload{material, 1, at + Vector3(0, 1, 0), Vector2(1, 0)});
      continue;
    }
    // Creation finishes during engine frames, so the loop ticks until the result may be taken.
    // Jumps started earlier advance meanwhile, which their long duration allows for.
    auto task = factory.CreateMaterialAsync(material, 1);
    while (!task.IsCompleted()) world.Tick();
    Mining::MaterialInteractionObject* piece = task.GetResult();
    piece->transform()->SetPosition(at);
    piece->SetInteractive(true);
    (i % 3 == 1 ? lying : toFly).push_back(piece);
  }
  std::vector<Ref<Mining::MaterialInteractionObject>> flights(toFly.begin(), toFly.end());
  world.Runner().Execute<Mining::PickupMaterialsCommand>(Mining::PickupMaterialsPayload{player, flights, false});
  world.Tick(60);  // the tilts end, the jumps and flights are under way
  // Checked only now because spawned pieces may need frames to appear; a smaller count would make
  // the frame look cheaper than it is.
  if (factory.PiecesOut() != 200) state.SkipWithError("not 200 pieces out");

  double seconds = 0;
  long long frames = 0;
  for (auto _ : state) {
    // The player walks to and fro, so that the flights follow it and the physics moves its body.
    player->transform()->SetPosition(Vector3(std::sin(static_cast<float>(frames) * 0.05f) * 5.f, 0, -20));
    // Starts after the player's move, so only the frame is timed. The sine keeps x within 5 of the
    // centre and repeats about every 126 frames.
    const auto start = Clock::now();
    world.Tick();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(elapsed);
    seconds += elapsed;
    ++frames;
  }
  // Catches pieces that left during the measurement. It compares how many are out, not what each
  // is doing.
  if (factory.PiecesOut() != 200) state.SkipWithError("the mix did not hold");
  state.counters["us_per_frame"] = seconds * 1e6 / static_cast<double>(frames);
}
BENCHMARK(BM_FrameWith200Pieces)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_PoolGetAndRelease(benchmark::State& state) {
  MiningWorld world;
  auto& pools = world.container->Resolve<Foundation::IInstancePoolService>();
  {
    // Fills the pool before timing, so that the measured loop takes ready instances and loads
    // nothing.
    auto warm = pools.Prewarm("Wood", 4);
    while (!warm.IsCompleted()) world.Tick();
  }
  long long allocated = 0, pairs = 0;
  double seconds = 0;
  for (auto _ : state) {
    const long long before = dreeve::bench::AllocationCount();
    const auto start = Clock::now();
    // The result is read without ticking, unlike in the frame benchmark, which works only while
    // the pool has an instance ready.
    auto task = pools.GetAsync("Wood");
    GameObject* instance = task.GetResult();
    // Giving the instance back within each pass keeps the pool at the same fill; otherwise the
    // four warmed ones would run out.
    pools.Release(instance);
    const auto end = Clock::now();
    allocated += dreeve::bench::AllocationCount() - before;
    const double elapsed = std::chrono::duration<double>(end - start).count();
    state.SetIterationTime(elapsed);
    seconds += elapsed;
    ++pairs;
  }
  // For example, 2,000,000 pairs in 0.5 seconds give 250 ns each.
  state.counters["ns_per_get_and_release"] = seconds * 1e9 / static_cast<double>(pairs);
  state.counters["allocations_per_get_and_release"] = static_cast<double>(allocated) / static_cast<double>(pairs);
}
BENCHMARK(BM_PoolGetAndRelease)->UseManualTime()->Unit(benchmark::kNanosecond);

}  // namespace
