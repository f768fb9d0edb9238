// The buildings' hot paths on the real platform, in one program:
// - one firing of the put command into a storage with a five-line price (`ICommandRunner::Execute`
//   of `PutMaterialsCommand`: the missing walk, the backpack checks, five units taken and
//   committed, five pooled pieces sent flying, the sound), with every allocation counted and the
//   command's id list and channel map checked for reuse; the pieces land between firings;
// - one whole frame (`Engine::Tick` at 60 Hz, its physics step included) of a stage being paid at
//   full acceleration: a body standing in the stage's zone for over 4 s, so the zone fires every
//   0.05 s, each firing throwing five pieces (a quarter of a second each) that land in the storage
//   and count its five-slot label down.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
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
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Sprite.h"
#include "game/audio/AudioDatabase.h"
#include "game/audio/AudioService.h"
#include "game/audio/PreferencesAudioSettings.h"
#include "game/buildings/BuildingStatistics.h"
#include "game/buildings/InteractionZone.h"
#include "game/buildings/MaterialsPriceChangable.h"
#include "game/buildings/MaterialsStorage.h"
#include "game/buildings/PutMaterialsCommand.h"
#include "game/contracts/IIconLoader.h"
#include "game/foundation/commands/AddressableCommandDataBase.h"
#include "game/foundation/commands/CommandRunner.h"
#include "game/foundation/commands/ContainerCommandFactory.h"
#include "game/foundation/pools/InstancePoolService.h"
#include "game/game_data/BalanceAsset.h"
#include "game/mining/BackpackService.h"
#include "game/save_load/ProgressService.h"
#include "game/save_load/records/BackpackStateData.h"

namespace {

using namespace dreeve;
using Clock = std::chrono::steady_clock;
namespace Commands = TolvarGames::Command;

// These ids name the content entries, the price lines and the backpack's stock alike. Their count
// is tied to the five label slots in the constructor and to the five units per firing that the
// first benchmark checks, so a sixth id needs both changed.
const char* const kMaterials[] = {"Wood", "Stone", "Fiber", "Coin", "Amber"};
// Five materials at this amount come to 5,000,000 units, which fits the BackpackStart of
// 100,000,000 at a BackpackUse of 1 each.
constexpr int kPlenty = 1000000;

/// One icon for every material, as a loader with real icons would hand out.
class OneIconLoader final : public GameUI::IIconLoader {
 public:
  // The pointer leads into this loader, so the loader has to outlive whatever draws the icon.
  Sprite* GetMaterialIcon(const std::string&) override { return &icon; }
  Sprite* GetToolIcon(const std::string&) override { return nullptr; }
  Sprite icon;
};

/// An engine on a content folder of its own (five materials with their flying pieces, the put
/// command with the bundled flight shape, its two sounds, a stage with a zone, the put interaction
/// and a five-slot label), the global services the paying uses, and a storage asking
/// `kPlenty` of each material from a backpack that holds as much.
class PayingWorld {
 public:
  // The order matters: content files and catalog first, then the engine, the services, the loaded
  // command and last the stage that uses them. The process id in the folder name keeps two runs at
  // the same time apart.
  PayingWorld()
      : folder(std::filesystem::temp_directory_path() / ("dreeve-buildings-bench-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "data");
    // Each material gets two entries linked by key: Wood gives the template FlyingWood and the
    // asset Material_Wood, whose prefab reference names FlyingWood. PiecesInFlight() relies on the
    // same "Flying" prefix.
    for (const char* id : kMaterials) {
      const std::string name(id);
      Write("Flying" + name, "template",
            R"({"name": "Flying)" + name +
                R"(", "children": [{"name": "Visual", "components": [{"type": "MeshRenderer"}]}]})");
      Write("Material_" + name, "asset",
            R"({"type": "MaterialObjectAsset", "value": {"Id": ")" + name +
                R"(", "BackpackUse": 1}, "nonInteractablePrefabRef": {"asset": "Flying)" + name + "\"}}");
    }
    Write("Constants", "asset", R"({"type": "ConstantObjectAsset", "value": {"Id": "Constants",
        "BackpackStart": 100000000, "MaterialLifetime": 30}})");
    Write("AudioMixer", "asset", R"({"type": "AudioMixer", "groups": [{"path": "Master"}, {"path": "Master/Music"},
        {"path": "Master/Sounds"}]})");
    Write("Clip", "asset", R"({"type": "AudioClip", "length": 0.05})");
    // A delay of 0 means no cooldown, so the sound is part of each firing even when firings follow
    // closely.
    for (const char* sound : {"MaterialIn", "MaterialOut"})
      Write(sound, "asset", R"({"type": "SoundContainer", "audioClips": [{"asset": "Clip"}], "delay": 0})");
    // This is the one entry written with a label. The 0.5 s flight is what the frame benchmark
    // runs with; the firing benchmark shortens it.
    Write("PutMaterialsCommand", "asset", R"({"type": "PutMaterialsCommand", "initJumpDuration": 0.5,
        "jumpEase": "InBack", "deviateJumpData": {"JumpPowerRange": [1.5, 2.5], "DeviatePowerRange": [0.5, 1.5],
        "ChannelDeviateAndgles": [0, 45, -45, 90, -90]}})",
          "Command");
    std::string slots, refs;
    // References and slots grow in the same pass, so that each reference finds its object: for i =
    // 0 the label refers to Label/Slot_0#MaterialUI, and the child made here is named Slot_0.
    for (int i = 0; i < 5; ++i) {
      const std::string slot = "Slot_" + std::to_string(i);
      refs += std::string(i == 0 ? "" : ", ") + R"({"ref": "Label/)" + slot + R"(#MaterialUI"})";
      slots += std::string(i == 0 ? "" : ", ") + R"({"name": ")" + slot +
               R"(", "components": [{"type": "SpriteRenderer"}, {"type": "Text"}, {"type": "MaterialUI",
          "iconRenderer": {"ref": "Label/)" +
               slot + R"(#SpriteRenderer"}, "textMesh": {"ref": "Label/)" + slot + R"(#Text"}}]})";
    }
    // The zone's box is centred at height 1 and measures 3 x 2 x 3, so it covers -1.5 to 1.5 in x
    // and z and 0 to 2 in height around the stage. The landing point, at z = -3, lies outside it.
    Write("Stage", "template",
          R"({"name": "Stage", "components": [
        {"type": "MaterialsStorage"},
        {"type": "InteractionZone", "triggers": [{"ref": "Zone#TriggerEvents"}]},
        {"type": "PutMaterialsInteraction", "target": {"ref": "#MaterialsStorage"},
         "interactionZone": {"ref": "#InteractionZone"}, "placeMaterialPoint": {"ref": "Landing"}}],
      "children": [
        {"name": "Zone", "layer": 10, "components": [
          {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [3, 2, 3]}, {"type": "TriggerEvents"}]},
        {"name": "Landing", "position": [0, 0.5, -3]},
        {"name": "Label", "components": [{"type": "MaterialsUI", "materialsStorage": {"ref": "#MaterialsStorage"},
          "materialUIs": [)" +
              refs + R"(]}], "children": [)" + slots + "]}]}");
    // The catalog can only be written now, because every Write() above added its entry to the
    // list, and it must exist before Open() below.
    std::ofstream(folder / "catalog.json") << "{\"entries\": [" << entries << "]}";

    Log::SetConsoleEnabled(false);
    engine = std::make_unique<Engine>();
    engine->Info().persistentDataPath = (folder / "data").string();
    // The folder made here has no project.json, so the physics settings come from the bundled
    // project.
    engine->System<PhysicsWorld>().LoadProjectSettings(std::filesystem::path(DREEVE_SOURCE_DIR) /
                                                       "content/project.json");
    auto& catalog = engine->System<ContentCatalog>();
    catalog.Open(folder);
    // The balance is filled before the registrations because it is moved into the builder there;
    // the local pointer is empty afterwards.
    auto balance = std::make_unique<GameData::BalanceAsset>();
    balance->AddAsset(catalog.LoadAsset<GameData::BalanceDataAsset>("Constants"));
    for (const char* id : kMaterials)
      balance->AddAsset(catalog.LoadAsset<GameData::BalanceDataAsset>(std::string("Material_") + id));

    ContainerBuilder builder;
    builder.Register<SaveLoad::ProgressService>().As<SaveLoad::IProgressService>();
    builder.RegisterInstance(std::move(balance)).As<GameData::IAssetBalance, GameData::IBalance>();
    builder.Register<Foundation::InstancePoolService>().As<Foundation::IInstancePoolService>();
    builder.Register<Audio::AudioDatabase>().As<Audio::IAudioDatabase>();
    builder.Register<Audio::PreferencesAudioSettings>().As<Audio::IAudioSettings>();
    builder.Register<Audio::AudioService, Audio::IAudioDatabase&, Audio::IAudioSettings&>().As<Audio::IAudioService>();
    builder.Register<Commands::Assets::AddressableCommandDataBase>().As<Commands::Assets::ICommandAssetDataBase>();
    builder
        .Register<Commands::Container::ContainerCommandFactory, IObjectResolver&,
                  Commands::Assets::ICommandAssetDataBase&>()
        .As<Commands::Interfaces::ICommandFactory>();
    builder.Register<Commands::Implementation::CommandRunner, Commands::Interfaces::ICommandFactory&>()
        .As<Commands::Interfaces::ICommandRunner>();
    builder.Register<Mining::BackpackService, SaveLoad::IProgressService&, GameData::IBalance&>()
        .As<Mining::IBackpackService>()
        .AsSelf();
    builder.RegisterInstance(icons).As<GameUI::IIconLoader>();
    builder.Register<Buildings::BuildingStatistics>();
    container = builder.Build();
    // InitDefaultState() is called on the concrete class, which can be resolved only because of
    // the AsSelf() above. Refill() follows once the state is set, since it tops up what the
    // backpack then holds.
    auto& backpack = container->Resolve<Mining::BackpackService>();
    backpack.InitDefaultState();
    (void)backpack.SetStateAsync(std::make_shared<Script::SaveLoad::StateObjectsData::BackpackStateData>());
    Refill();
    container->Resolve<Commands::Interfaces::ICommandFactory>();
    // The load finishes over engine frames, not within the call, so the loop keeps ticking until
    // the put command's asset is there for the first firing.
    auto load = container->Resolve<Commands::Assets::ICommandAssetDataBase>().LoadAllCommandAssets();
    while (!load.IsCompleted()) Tick();

    // Injection comes before the storage is set up, and the price component is set before
    // Initialize(), which starts the payment of that price.
    stage = catalog.Instantiate("Stage");
    container->InjectGameObject(*stage);
    storage = stage->GetComponent<Buildings::MaterialsStorage>();
    GameData::MaterialStackCollection lines;
    for (const char* id : kMaterials) lines.Add({id, kPlenty});
    price.SetPrice(&lines);
    storage->SetPriceComponent(&price);
    storage->Initialize(nullptr);
  }
  // The services go first, while the engine they work with still exists; the engine goes next, and
  // the folder holding its content and data goes last.
  ~PayingWorld() {
    container->Dispose();
    container.reset();
    engine.reset();
    std::filesystem::remove_all(folder);
  }

  Commands::Interfaces::ICommandRunner& Runner() { return container->Resolve<Commands::Interfaces::ICommandRunner>(); }
  // The firing benchmark changes a field on this object and reads its id list, so it has to be the
  // very instance that the runner executes.
  Buildings::PutMaterialsCommand& Command() {
    return container->Resolve<Commands::Interfaces::ICommandFactory>().GetCommand<Buildings::PutMaterialsCommand>();
  }
  /// Tops the backpack up to `kPlenty` of each material.
  void Refill() {
    auto& backpack = container->Resolve<Mining::IBackpackService>();
    for (const char* id : kMaterials) {
      auto it = backpack.Content().find(id);
      // A material with no entry counts as 0 held. On the first call the full 1,000,000 is added;
      // with 999,000 held only 1,000 is. A material already at or above the target is left alone.
      const int held = it != backpack.Content().end() ? it->second : 0;
      if (held < kPlenty) backpack.AddMaterials({id, kPlenty - held});
    }
  }
  /// A new payment of the whole price (the storage never fills while measured).
  void Restart() {
    storage->Initialize(nullptr);
    Refill();
  }
  /// The flying pieces out of their pools now.
  int PiecesInFlight() const {
    int count = 0;
    for (GameObject* root : engine->ActiveScene().RootObjects())
      if (root != nullptr && root->activeSelf() && root->Name().rfind("Flying", 0) == 0) ++count;
    return count;
  }
  // The step is fixed at 1/60 s whatever the real time taken, so Tick(3) advances the game by 0.05
  // s.
  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine->Tick(1.f / 60.f);
  }

  std::filesystem::path folder;
  std::unique_ptr<Engine> engine;
  OneIconLoader icons;
  std::unique_ptr<Container> container;
  // Both pointers refer to objects in the engine's scene and are not owned here; they dangle once
  // the engine is reset.
  GameObject* stage = nullptr;
  Buildings::MaterialsStorage* storage = nullptr;
  // The storage is given this object's address, so it must outlive the stage. The destructor
  // resets the engine before the members are destroyed, which ensures that.
  Buildings::MaterialsPriceChangable price;

 private:
  // Writes the json to a file named after the key and appends the matching catalog entry, with a
  // labels list only when a label is given. Key, kind and label go into the entry unescaped, so
  // they must be plain text.
  void Write(const std::string& key, const std::string& kind, const std::string& json, const std::string& label = "") {
    std::ofstream(folder / (key + ".json")) << json;
    if (!entries.empty()) entries += ", ";
    entries += "{\"key\": \"" + key + "\", \"kind\": \"" + kind + "\", \"file\": \"" + key + ".json\"" +
               (label.empty() ? "" : ", \"labels\": [\"" + label + "\"]") + "}";
  }
  std::string entries;
};

// Only the firing itself is timed; the frames that land its pieces run between the measurements.
void BM_PutFiringWithAFiveLinePrice(benchmark::State& state) {
  PayingWorld world;
  Buildings::PutMaterialsCommand& command = world.Command();
  // With the asset's 0.5 s flight and three frames (0.05 s) between firings, pieces of about ten
  // firings would be in the air together and the pools would have to hold them all.
  command.initJumpDuration = 1.f / 60.f;  // the pieces are back in their pools two frames later
  // The player has no collider and stands at z = 3, beyond the zone's edge at 1.5, so the zone
  // does not start payments of its own.
  GameObject* player = GameObject::Create("Player");
  player->transform()->SetPosition(Vector3(0, 0, 3));
  const Vector3 landing = GameObject::Find("Stage/Landing")->transform()->Position();
  const auto fire = [&] {
    world.Runner().Execute<Buildings::PutMaterialsCommand>(
        Buildings::PutMaterialsData{world.storage, player, landing, {}, 1});
  };
  fire();  // the pools are made
  world.Tick(10);
  // The second firing runs on pools that already exist. The capacity is read only after it, so
  // that later growth of the id list shows up as a change.
  fire();
  world.Tick(3);
  const std::size_t idRoom = command.LastMaterialIds().capacity();

  long long allocated = 0, firings = 0, moved = 0;
  double seconds = 0;
  for (auto _ : state) {
    const long long before = dreeve::bench::AllocationCount();
    const auto paidBefore = world.container->Resolve<Buildings::BuildingStatistics>().UnitsPaid();
    const auto start = Clock::now();
    fire();
    const auto end = Clock::now();
    allocated += dreeve::bench::AllocationCount() - before;
    moved += world.container->Resolve<Buildings::BuildingStatistics>().UnitsPaid() - paidBefore;
    const double elapsed = std::chrono::duration<double>(end - start).count();
    state.SetIterationTime(elapsed);
    seconds += elapsed;
    ++firings;
    world.Tick(3);  // not timed: the five pieces land
    // A thousand firings take 5,000 of the price's 5,000,000 units, so neither the storage nor the
    // backpack comes near its end. The restart falls outside both the timing and the allocation
    // count.
    if (firings % 1000 == 0) world.Restart();
  }
  // Over 5,000 firings this expects 25,000 units. A firing that was refused or paid less would be
  // cheaper and make the average look better than it is.
  if (moved != 5 * firings) state.SkipWithError("a firing did not move five units");
  if (command.LastMaterialIds().capacity() != idRoom || idRoom < 5)
    state.SkipWithError("the id list grew: its buffer was not reused");
  state.counters["us_per_firing"] = seconds * 1e6 / static_cast<double>(firings);
  state.counters["allocations_per_firing"] = static_cast<double>(allocated) / static_cast<double>(firings);
}
// Manual time leaves the landing frames out of the result. The iteration count is fixed because
// the library would otherwise choose it from the short timed part alone, while the untimed frames
// set the real duration.
BENCHMARK(BM_PutFiringWithAFiveLinePrice)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5000);

// Nothing calls the command directly here: the body in the zone makes the stage pay by itself, and
// the whole frame is timed.
void BM_FrameWhilePayingAtFullAcceleration(benchmark::State& state) {
  PayingWorld world;
  auto* zone = world.stage->GetComponent<Buildings::InteractionZone>();
  GameObject* body = GameObject::Create("Player");
  body->SetLayer(LayerMask::NameToLayer("Player"));
  auto* capsule = body->AddComponent<CapsuleCollider>();
  // The body stays at the origin, so a capsule centred at height 1 with a radius of 0.4 is well
  // inside the zone's box.
  capsule->SetCenter(Vector3(0, 1, 0));
  capsule->SetRadius(0.4f);
  // This world has no floor; a body moved by gravity would fall out of the zone and end the
  // payment.
  body->AddComponent<Rigidbody>()->SetIsKinematic(true);
  // 360 frames are 6 s. The time past the first 4 s lets the flights settle: pieces fly for 0.25 s
  // and firings come every 0.05 s, so about five firings of five pieces, some 25, are in the air.
  world.Tick(60 * 6);  // past 4 s of standing: the zone runs at acceleration 2
  if (zone->CurrentAcceleration() != 2.f) state.SkipWithError("the zone is not at full acceleration");
  auto& statistics = world.container->Resolve<Buildings::BuildingStatistics>();

  double seconds = 0;
  long long frames = 0, flying = 0;
  // Firings of the warm-up are subtracted later, so the rate covers the measured frames only.
  const auto firingsBefore = statistics.Firings();
  for (auto _ : state) {
    const auto start = Clock::now();
    world.Tick();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(elapsed);
    seconds += elapsed;
    ++frames;
    // The count walks every root of the scene, so it is taken after the clock has been read.
    flying += world.PiecesInFlight();
  }
  if (zone->CurrentAcceleration() != 2.f) state.SkipWithError("the zone slowed down");
  // There is no restart in this benchmark. At five units every three frames the 5,000,000 units
  // last about 3,000,000 frames; a full storage would end the payment and leave idle frames in the
  // average.
  if (world.storage->IsFull()) state.SkipWithError("the storage filled");
  state.counters["us_per_frame"] = seconds * 1e6 / static_cast<double>(frames);
  state.counters["pieces_in_flight"] = static_cast<double>(flying) / static_cast<double>(frames);
  // One firing per 0.05 s at 60 frames a second should give about 0.33 here.
  state.counters["firings_per_frame"] =
      static_cast<double>(statistics.Firings() - firingsBefore) / static_cast<double>(frames);
}
BENCHMARK(BM_FrameWhilePayingAtFullAcceleration)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
