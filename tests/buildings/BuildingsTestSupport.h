#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentCatalog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/di/ContainerBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Sprite.h"
#include "game/audio/AudioDatabase.h"
#include "game/audio/AudioService.h"
#include "game/audio/PreferencesAudioSettings.h"
#include "game/buildings/BuildingFoundation.h"
#include "game/buildings/BuildingStatistics.h"
#include "game/buildings/CarcassObject.h"
#include "game/buildings/InteractionZone.h"
#include "game/buildings/MaterialsStorage.h"
#include "game/buildings/PutMaterialsCommand.h"
#include "game/contracts/IIconLoader.h"
#include "game/foundation/commands/AddressableCommandDataBase.h"
#include "game/foundation/commands/CommandRunner.h"
#include "game/foundation/commands/ContainerCommandFactory.h"
#include "game/foundation/components/IdComponent.h"
#include "game/foundation/components/TriggerEvents.h"
#include "game/foundation/injection/AssetProviderService.h"
#include "game/foundation/pools/InstancePoolService.h"
#include "game/game_data/BalanceAsset.h"
#include "game/game_data/ConstantObject.h"
#include "game/game_data/MaterialObject.h"
#include "game/game_data/UpgradeChainBalanceObject.h"
#include "game/mining/BackpackService.h"
#include "game/save_load/ProgressService.h"
#include "game/save_load/records/BackpackStateData.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

namespace Buildings::test {

/// "Wood:2,Stone:1" in the collection's order, "-" when empty.
inline std::string Describe(const GameData::IMaterialStackCollection& collection) {
  std::string text;
  for (const GameData::MaterialStack& stack : collection.Stacks())
    text += (text.empty() ? "" : ",") + stack.MaterialId + ":" + std::to_string(stack.Amount);
  return text.empty() ? "-" : text;
}

/// What the storage still lacks, as `Describe` writes it.
inline std::string DescribeMissing(const Buildings::IMaterialsStorage& storage) {
  GameData::MaterialStackCollection missing;
  for (const GameData::MaterialStack& stack : storage.RemainingMaterials()) missing.Add(stack);
  return Describe(missing);
}

/// An icon loader that gives one sprite per material id and records what it was asked.
class RecordingIconLoader final : public GameUI::IIconLoader {
 public:
  dreeve::Sprite* GetMaterialIcon(const std::string& materialId) override {
    asked.push_back(materialId);
    auto& sprite = sprites[materialId];
    if (!sprite) sprite = std::make_unique<dreeve::Sprite>();
    return sprite.get();
  }
  dreeve::Sprite* GetToolIcon(const std::string&) override { return nullptr; }
  dreeve::Sprite* IconOf(const std::string& id) const {
    auto it = sprites.find(id);
    return it != sprites.end() ? it->second.get() : nullptr;
  }

  std::vector<std::string> asked;
  std::map<std::string, std::unique_ptr<dreeve::Sprite>> sprites;
};

/// The buildings' world on the real platform: an engine stepped one physics step per frame
/// (0.02 s), the project's layers, a content folder written into a temporary folder (three
/// materials with their flying pieces, the two sounds of paying, tests add their own entries
/// before `Open`), and the global services buildings use, built by a container as the game
/// builds them.
class BuildingsTest : public dreeve::test::EngineTest {
 protected:
  static constexpr float kStep = dreeve::Time::kFixedDeltaTime;

  void SetUp() override {
    EngineTest::SetUp();
    engine->Info().persistentDataPath = data.Path().string();
    engine->System<dreeve::PhysicsWorld>().LoadProjectSettings(std::filesystem::path(DREEVE_SOURCE_DIR) /
                                                               "content/project.json");
    for (const char* id : {"Wood", "Stone", "Fiber"}) {
      Entry(std::string("Flying") + id, "template",
            R"({"name": "Flying)" + std::string(id) + R"(", "children": [{"name": "Visual"}]})");
      Balance(std::string("Material_") + id,
              R"({"type": "MaterialObjectAsset", "value": {"Id": ")" + std::string(id) +
                  R"(", "BackpackUse": 1}, "nonInteractablePrefabRef": {"asset": "Flying)" + id + "\"}}");
    }
    Entry("AudioMixer", "asset", R"({"type": "AudioMixer",
      "groups": [{"path": "Master"}, {"path": "Master/Music"}, {"path": "Master/Sounds"}],
      "exposedParameters": [{"name": "MusicVolume", "group": "Master/Music"},
                            {"name": "SoundVolume", "group": "Master/Sounds"}]})");
    Entry("Clip", "asset", R"({"type": "AudioClip", "length": 0.05})");
    for (const char* sound : {"MaterialIn", "MaterialOut"})
      Entry(sound, "asset", R"({"type": "SoundContainer", "audioClips": [{"asset": "Clip"}], "delay": 0})");
  }
  void TearDown() override {
    if (container) container->Dispose();
    container.reset();
    EngineTest::TearDown();
  }

  /// A content entry (a data asset or a template) in the test's content folder.
  void Entry(const std::string& key, const std::string& kind, const std::string& json, const std::string& labels = "") {
    const std::string file = key + ".json";
    std::ofstream(content / file) << json;
    entries.push_back("{\"key\": \"" + key + "\", \"kind\": \"" + kind + "\", \"file\": \"" + file + "\"" +
                      (labels.empty() ? "" : ", \"labels\": [\"" + labels + "\"]") + "}");
  }
  void Balance(const std::string& key, const std::string& json) { Entry(key, "asset", json, "Balance"); }

  /// Writes the catalog, opens it, loads the balance and builds the services; the backpack (room
  /// for 100) starts empty.
  void Open() {
    Balance("Constants", R"({"type": "ConstantObjectAsset", "value": {"Id": "Constants", "BackpackStart": 100,
        "BackpackImprove": 10, "MaterialLifetime": 30}})");
    std::string text = "{\"entries\": [";
    for (std::size_t i = 0; i < entries.size(); ++i) text += (i == 0 ? "" : ", ") + entries[i];
    std::ofstream(content / "catalog.json") << text << "]}";
    Catalog().Open(content.Path());

    auto store = std::make_unique<GameData::BalanceAsset>();
    for (const dreeve::CatalogEntry* entry : Catalog().EntriesWithLabel("Balance"))
      store->AddAsset(Catalog().LoadAsset<GameData::BalanceDataAsset>(entry->key));

    using namespace TolvarGames::Command;
    dreeve::ContainerBuilder builder;
    builder.Register<SaveLoad::ProgressService>().As<SaveLoad::IProgressService>().AsSelf();
    builder.RegisterInstance(std::move(store)).As<GameData::IAssetBalance, GameData::IBalance>();
    builder.Register<Foundation::InstancePoolService>().As<Foundation::IInstancePoolService>().AsSelf();
    builder.Register<Audio::AudioDatabase>().As<Audio::IAudioDatabase>();
    builder.Register<Audio::PreferencesAudioSettings>().As<Audio::IAudioSettings>();
    builder.Register<Audio::AudioService, Audio::IAudioDatabase&, Audio::IAudioSettings&>().As<Audio::IAudioService>();
    builder.Register<Assets::AddressableCommandDataBase>().As<Assets::ICommandAssetDataBase>();
    builder.Register<Container::ContainerCommandFactory, dreeve::IObjectResolver&, Assets::ICommandAssetDataBase&>()
        .As<Interfaces::ICommandFactory>();
    builder.Register<Implementation::CommandRunner, Interfaces::ICommandFactory&>().As<Interfaces::ICommandRunner>();
    builder.Register<Mining::BackpackService, SaveLoad::IProgressService&, GameData::IBalance&>()
        .As<Mining::IBackpackService>();
    builder.Register<Foundation::AssetProviderService, dreeve::IObjectResolver&>().As<Foundation::IAssetProvider>();
    builder.RegisterInstance(icons).As<GameUI::IIconLoader>();
    builder.Register<BuildingStatistics>();
    container = builder.Build();

    auto& backpack = dynamic_cast<Mining::BackpackService&>(Backpack());
    backpack.InitDefaultState();
    (void)backpack.SetStateAsync(std::make_shared<Script::SaveLoad::StateObjectsData::BackpackStateData>());
  }

  /// Loads the command assets of the test's content (label "Command") into the command factory.
  void LoadCommands() {
    Service<TolvarGames::Command::Interfaces::ICommandFactory>();  // it must hear the load
    auto load = Service<TolvarGames::Command::Assets::ICommandAssetDataBase>().LoadAllCommandAssets();
    for (int frame = 0; frame < 10 && !load.IsCompleted(); ++frame) Steps(1);
    ASSERT_TRUE(load.IsCompleted());
  }

  template <class T>
  T& Service() {
    return container->Resolve<T>();
  }
  dreeve::ContentCatalog& Catalog() { return engine->System<dreeve::ContentCatalog>(); }
  TolvarGames::Command::Interfaces::ICommandRunner& Runner() {
    return Service<TolvarGames::Command::Interfaces::ICommandRunner>();
  }
  /// The run's one put command (made and injected on first use).
  PutMaterialsCommand& PutCommand() {
    return Service<TolvarGames::Command::Interfaces::ICommandFactory>().GetCommand<PutMaterialsCommand>();
  }
  Mining::IBackpackService& Backpack() { return Service<Mining::IBackpackService>(); }
  BuildingStatistics& Statistics() { return Service<BuildingStatistics>(); }
  int Held(const std::string& id) {
    auto it = Backpack().Content().find(id);
    return it != Backpack().Content().end() ? it->second : 0;
  }
  /// The plays of a sound key so far.
  int Plays(const std::string& key) {
    const auto& plays = dynamic_cast<Audio::AudioService&>(Service<Audio::IAudioService>()).PlaysPerKey();
    auto it = plays.find(key);
    return it != plays.end() ? static_cast<int>(it->second.plays) : 0;
  }

  /// One physics step per frame.
  void Steps(int steps) { Step(kStep, steps); }
  void StepSeconds(float seconds) { Steps(static_cast<int>(seconds / kStep + 0.5f)); }

  /// A body standing where the player would: a capsule on a kinematic body, on layer Player.
  dreeve::GameObject* MakeBody(dreeve::Vector3 at, const char* layer = "Player") {
    dreeve::GameObject* body = dreeve::GameObject::Create(std::string("Body_") + layer);
    body->SetLayer(dreeve::LayerMask::NameToLayer(layer));
    body->transform()->SetPosition(at);
    auto* capsule = body->AddComponent<dreeve::CapsuleCollider>();
    capsule->SetCenter(dreeve::Vector3(0, 1, 0));
    capsule->SetRadius(0.4f);
    capsule->SetHeight(2);
    body->AddComponent<dreeve::Rigidbody>()->SetIsKinematic(true);
    return body;
  }

  /// A zone at `at`: a 3 x 2 x 3 trigger box on layer Trigger with its forwarder, and the
  /// `InteractionZone` on the same object, listening to it.
  InteractionZone* MakeZone(dreeve::Vector3 at) {
    dreeve::GameObject* object = dreeve::GameObject::Create("Zone");
    object->SetLayer(dreeve::LayerMask::NameToLayer("Trigger"));
    object->transform()->SetPosition(at);
    auto* box = object->AddComponent<dreeve::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetCenter(dreeve::Vector3(0, 1, 0));
    box->SetSize(dreeve::Vector3(3, 2, 3));
    auto* trigger = object->AddComponent<Foundation::TriggerEvents>();
    object->SetActive(false);  // the zone listens from its enable, once its forwarder is set
    auto* zone = object->AddComponent<InteractionZone>();
    zone->triggers.emplace_back(trigger);
    object->SetActive(true);
    return zone;
  }

  /// A paid stage's template: the `CarcassObject` (with `upgradeDelay`), its child "Storage" with
  /// the storage, the zone (trigger child "Zone" on layer Trigger), the put interaction (landing
  /// at "Storage/Landing") and the price label "Storage/Label" with `slots` slots.
  void CarcassTemplate(const std::string& key, float upgradeDelay = 0, int slots = 3) {
    std::string refs, children;
    for (int i = 0; i < slots; ++i) {
      const std::string slot = "Slot_" + std::to_string(i);
      refs += std::string(i == 0 ? "" : ", ") + R"({"ref": "Storage/Label/)" + slot + R"(#MaterialUI"})";
      children += std::string(i == 0 ? "" : ", ") + R"({"name": ")" + slot +
                  R"(", "components": [{"type": "SpriteRenderer"}, {"type": "Text"}, {"type": "MaterialUI",
          "iconRenderer": {"ref": "Storage/Label/)" +
                  slot + R"(#SpriteRenderer"}, "textMesh": {"ref": "Storage/Label/)" + slot + R"(#Text"}}]})";
    }
    Entry(key, "template",
          R"({"name": ")" + key + R"(", "components": [{"type": "CarcassObject",
        "container": {"ref": "Storage#MaterialsStorage"}, "upgradeDelay": )" +
              std::to_string(upgradeDelay) + R"(}],
      "children": [{"name": "Storage", "position": [0, 0, 3], "components": [
          {"type": "MaterialsStorage"},
          {"type": "InteractionZone", "triggers": [{"ref": "Storage/Zone#TriggerEvents"}]},
          {"type": "PutMaterialsInteraction", "target": {"ref": "Storage#MaterialsStorage"},
           "interactionZone": {"ref": "Storage#InteractionZone"}, "placeMaterialPoint": {"ref": "Storage/Landing"}}],
        "children": [
          {"name": "Zone", "layer": 10, "components": [
            {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [3, 2, 3]}, {"type": "TriggerEvents"}]},
          {"name": "Landing", "position": [0, 0.5, -3]},
          {"name": "Label", "components": [{"type": "MaterialsUI", "materialsStorage": {"ref": "Storage#MaterialsStorage"},
            "materialUIs": [)" +
              refs + R"(]}], "children": [)" + children + "]}]}]}");
  }
  /// The last stage's template: a `MarketBuilding` listening to the zone of its child "Counter".
  void MarketTemplate(const std::string& key) {
    Entry(key, "template", R"({"name": ")" + key + R"(", "components": [{"type": "MarketBuilding",
        "interactionZone": {"ref": "Counter#InteractionZone"}}],
      "children": [{"name": "Counter", "components": [{"type": "InteractionZone"}]}]})");
  }
  /// A price record `key` (its id too) with `lines`, unmerged.
  void PriceRecord(const std::string& key, const std::vector<GameData::MaterialStack>& lines) {
    std::string json;
    for (const GameData::MaterialStack& line : lines)
      json += std::string(json.empty() ? "" : ", ") + R"({"MaterialId": ")" + line.MaterialId + R"(", "Amount": )" +
              std::to_string(line.Amount) + "}";
    Balance(key, R"({"type": "PriceBalanceObjectAsset", "value": {"Id": ")" + key + R"(", "PriceMaterials": [)" + json +
                     "]}}");
  }
  /// An upgrade chain `key` (its id too) of price records and stage templates, by key.
  void ChainRecord(const std::string& key, const std::vector<std::string>& prices,
                   const std::vector<std::string>& templates) {
    const auto refs = [](const std::vector<std::string>& keys) {
      std::string json;
      for (const std::string& k : keys) json += std::string(json.empty() ? "" : ", ") + R"({"asset": ")" + k + "\"}";
      return json;
    };
    Balance(key, R"({"type": "UpgradeChainBalanceObjectAsset", "value": {"Id": ")" + key + R"(", "Prices": [)" +
                     refs(prices) + R"(]}, "Prefabs": [)" + refs(templates) + "]}");
  }

  /// A building site at `at` on the chain `chain`, with its id, injected as the level's scope
  /// would (which starts it at level 0); its first view arrives in a later frame.
  BuildingFoundation* MakeFoundation(const std::string& chain, dreeve::Vector3 at, const std::string& name = "Site") {
    dreeve::GameObject* site = dreeve::GameObject::Create(name);
    site->transform()->SetPosition(at);
    auto* id = site->AddComponent<Foundation::IdComponent>();
    id->id = name + "_Id";
    auto* foundation = site->AddComponent<BuildingFoundation>();
    foundation->idComponent = id;
    foundation->upgradeChain =
        Service<GameData::IAssetBalance>().GetObjectAsset<GameData::UpgradeChainBalanceObjectAsset>(chain);
    container->Inject(*foundation);
    return foundation;
  }
  /// The storage of the foundation's current paid stage, or null.
  static MaterialsStorage* StageStorage(const BuildingFoundation* foundation) {
    auto* carcass = dynamic_cast<CarcassObject*>(foundation->FoundationStage());
    return carcass != nullptr ? carcass->container.Get() : nullptr;
  }
  /// Commits everything the storage lacks, landing `delay` later.
  static void PayAll(MaterialsStorage* storage, float delay = 0) {
    std::vector<GameData::MaterialStack> missing;
    for (const GameData::MaterialStack& stack : storage->RemainingMaterials()) missing.push_back(stack);
    for (const GameData::MaterialStack& stack : missing) storage->AddWithDelay(stack, delay);
  }
  /// Steps one frame at a time until `done` holds or `maxFrames` ran; whether it held.
  template <class Predicate>
  bool StepUntil(Predicate done, int maxFrames = 300) {
    for (int i = 0; i < maxFrames && !done(); ++i) Steps(1);
    return done();
  }

  /// A storage on an object of its own, priced with `price` (kept by the test).
  MaterialsStorage* MakeStorage(IMaterialsPriceComponent* price) {
    dreeve::GameObject* object = dreeve::GameObject::Create("Storage");
    auto* storage = object->AddComponent<MaterialsStorage>();
    storage->SetPriceComponent(price);
    return storage;
  }

  dreeve::test::TempFolder data{"dreeve-buildings-data"};
  dreeve::test::TempFolder content{"dreeve-buildings-content"};
  std::vector<std::string> entries;
  RecordingIconLoader icons;
  std::unique_ptr<dreeve::Container> container;
};

}  // namespace Buildings::test
