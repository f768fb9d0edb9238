#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentCatalog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/di/ContainerBuilder.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/audio/AudioDatabase.h"
#include "game/audio/AudioService.h"
#include "game/audio/PreferencesAudioSettings.h"
#include "game/contracts/ICharacterBrain.h"
#include "game/contracts/ICharactersFactory.h"
#include "game/foundation/commands/AddressableCommandDataBase.h"
#include "game/foundation/commands/CommandRunner.h"
#include "game/foundation/commands/ContainerCommandFactory.h"
#include "game/foundation/pools/InstancePoolService.h"
#include "game/game_data/BalanceAsset.h"
#include "game/game_data/ConstantObject.h"
#include "game/game_data/MaterialObject.h"
#include "game/mining/BackpackService.h"
#include "game/mining/MaterialFactory.h"
#include "game/mining/MaterialInteractionObject.h"
#include "game/mining/MiningStatistics.h"
#include "game/player/EquipmentService.h"
#include "game/save_load/ProgressService.h"
#include "game/save_load/records/BackpackStateData.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

namespace Mining::test {

/// The characters factory as the mining code meets it: it only tells who the player is.
class PlayerSeat final : public GameFlow::ICharactersFactory {
 public:
  Player::ICharacterBrain* Player() override { return player.Get(); }
  void CreatePlayer() override {}
  void DestroyPlayer() override { player = nullptr; }
  dreeve::Ref<Player::ICharacterBrain> player;
};

/// A brain that is only a body (pickups fly to it, throws go away from it).
class BodyBrain : public dreeve::Component, public Player::ICharacterBrain {
 public:
  Player::ICharacterState* State() override { return nullptr; }
  dreeve::GameObject* SceneObject() override { return gameObject(); }
  void SetBrainEnabled(bool) override {}
};

/// The mining world on the real platform: an engine stepped frame by frame, the project's layers,
/// a content folder written into a temporary folder (materials, constants, tools, piece templates,
/// resources, sounds; tests add their own entries before `Open`), a walkable 40 x 40 ground, and
/// the global services mining uses, built by a container as the game builds them (the player is
/// whoever `seat.player` names).
class MiningTest : public dreeve::test::EngineTest {
 protected:
  static constexpr float kFrame = 1.f / 60.f;

  void SetUp() override {
    EngineTest::SetUp();
    engine->Info().persistentDataPath = data.Path().string();
    engine->System<dreeve::PhysicsWorld>().LoadProjectSettings(std::filesystem::path(DREEVE_SOURCE_DIR) /
                                                               "content/project.json");
    StandardContent();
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
  /// A collectable piece template: a trigger sphere on layer Material, a view, and a lifetime
  /// unless `withLifetime` is false.
  void PieceTemplate(const std::string& key, bool withLifetime = true) {
    Entry(key, "template",
          R"({"name": ")" + key + R"(", "layer": 9, "components": [
        {"type": "SphereCollider", "enabled": false, "radius": 0.3, "isTrigger": true},
        {"type": "MaterialInteractionObject", "targetCollider": {"ref": "#SphereCollider"},
         "view": {"ref": "View#MaterialInteractionObjectView"}})" +
              (withLifetime ? R"(, {"type": "LifetimeObject"})" : "") + R"(],
      "children": [{"name": "View", "components": [{"type": "MaterialInteractionObjectView"}]}]})");
  }
  void Material(const std::string& id, int weight, const std::string& pieceKey) {
    Balance("Material_" + id,
            R"({"type": "MaterialObjectAsset", "value": {"Id": ")" + id + R"(", "BackpackUse": )" +
                std::to_string(weight) + "}" +
                (pieceKey.empty() ? "" : R"(, "interactablePrefabRef": {"asset": ")" + pieceKey + "\"}") + "}");
  }

  /// Wood (weight 1), Stone (2), Coin (premium), Amber (weight 1, a piece that never expires);
  /// constants with a capacity of 20 and a piece lifetime of `lifetime` seconds (30 unless set
  /// with `SetLifetime` before `Open`); axe, pickaxe and machete of power 1; the collect sound and a
  /// hit sound "Thud".
  void StandardContent() {
    PieceTemplate("Wood");
    PieceTemplate("Stone");
    PieceTemplate("Coin");
    PieceTemplate("Amber", false);
    Material("Wood", 1, "Wood");
    Material("Stone", 2, "Stone");
    Material("Coin", 0, "Coin");
    Material("Amber", 1, "Amber");
    for (const char* tool : {"Axe", "Pickaxe", "Machete"})
      Balance(std::string("Tool_") + tool, R"({"type": "ToolObjectAsset", "value": {"Id": ")" + std::string(tool) +
                                               R"(1", "Type": ")" + tool + R"(", "Power": 1}, "AnimationId": ")" +
                                               tool + R"(", "ToolModel": ")" + tool + "\"}");
    Entry("AudioMixer", "asset", R"({"type": "AudioMixer",
      "groups": [{"path": "Master"}, {"path": "Master/Music"}, {"path": "Master/Sounds"}],
      "exposedParameters": [{"name": "MusicVolume", "group": "Master/Music"},
                            {"name": "SoundVolume", "group": "Master/Sounds"}]})");
    Entry("Clip", "asset", R"({"type": "AudioClip", "length": 0.2})");
    Entry("CollectMaterialsContainer", "asset",
          R"({"type": "SoundContainer", "audioClips": [{"asset": "Clip"}], "delay": 0})");
    Entry("Thud", "asset", R"({"type": "SoundContainer", "audioClips": [{"asset": "Clip"}], "delay": 0})");
  }
  void SetLifetime(float seconds) { lifetime = seconds; }

  /// Writes the catalog, opens it, loads the balance, builds the services and the ground. The
  /// player owns the three tools; the backpack starts empty.
  void Open() {
    Balance("Constants", R"({"type": "ConstantObjectAsset", "value": {"Id": "Constants", "BackpackStart": 20,
        "BackpackImprove": 10, "MaterialLifetime": )" +
                             std::to_string(lifetime) + "}}");
    std::string text = "{\"entries\": [";
    for (std::size_t i = 0; i < entries.size(); ++i) text += (i == 0 ? "" : ", ") + entries[i];
    std::ofstream(content / "catalog.json") << text << "]}";
    Catalog().Open(content.Path());

    auto store = std::make_unique<GameData::BalanceAsset>();
    for (const dreeve::CatalogEntry* entry : Catalog().EntriesWithLabel("Balance"))
      store->AddAsset(Catalog().LoadAsset<GameData::BalanceDataAsset>(entry->key));

    using namespace TolvarGames::Command;
    dreeve::ContainerBuilder builder;
    builder.Register<SaveLoad::ProgressService>().As<SaveLoad::IProgressService>();
    builder.RegisterInstance(std::move(store)).As<GameData::IAssetBalance, GameData::IBalance>();
    builder.Register<Foundation::InstancePoolService>().As<Foundation::IInstancePoolService>().AsSelf();
    builder.Register<Audio::AudioDatabase>().As<Audio::IAudioDatabase>();
    builder.Register<Audio::PreferencesAudioSettings>().As<Audio::IAudioSettings>();
    builder.Register<Audio::AudioService, Audio::IAudioDatabase&, Audio::IAudioSettings&>().As<Audio::IAudioService>();
    builder.Register<Assets::AddressableCommandDataBase>().As<Assets::ICommandAssetDataBase>();
    builder.Register<Container::ContainerCommandFactory, dreeve::IObjectResolver&, Assets::ICommandAssetDataBase&>()
        .As<Interfaces::ICommandFactory>();
    builder.Register<Implementation::CommandRunner, Interfaces::ICommandFactory&>().As<Interfaces::ICommandRunner>();
    builder.Register<Player::EquipmentService, SaveLoad::IProgressService&, GameData::IBalance&>()
        .As<Player::IEquipmentService>();
    builder.Register<BackpackService, SaveLoad::IProgressService&, GameData::IBalance&>().As<IBackpackService>();
    builder.RegisterInstance(seat).As<GameFlow::ICharactersFactory>();
    builder
        .Register<MaterialFactory, Foundation::IInstancePoolService&, GameData::IAssetBalance&,
                  Interfaces::ICommandRunner&, GameFlow::ICharactersFactory&, MiningStatistics*>()
        .As<IMaterialsFactory>()
        .AsSelf();
    builder.Register<MiningStatistics>();
    RegisterMoreServices(builder);
    container = builder.Build();

    for (const char* tool : {"Axe1", "Pickaxe1", "Machete1"}) Equipment().AddTool(tool);
    auto& backpack = dynamic_cast<BackpackService&>(Backpack());
    backpack.InitDefaultState();
    (void)backpack.SetStateAsync(std::make_shared<Script::SaveLoad::StateObjectsData::BackpackStateData>());

    dreeve::GameObject* level = dreeve::GameObject::Create("Ground");
    level->AddComponent<dreeve::NavMeshSurface>();
    dreeve::GameObject* floor = dreeve::GameObject::Create("Floor", level->transform());
    floor->transform()->SetPosition(dreeve::Vector3(0, -0.5f, 0));
    floor->AddComponent<dreeve::BoxCollider>()->SetSize(dreeve::Vector3(40, 1, 40));
    engine->System<dreeve::NavMeshSystem>().BuildNavMesh();
  }

  /// More services for fixtures built on this one, registered last.
  virtual void RegisterMoreServices(dreeve::ContainerBuilder& /*builder*/) {}

  template <class T>
  T& Service() {
    return container->Resolve<T>();
  }
  dreeve::ContentCatalog& Catalog() { return engine->System<dreeve::ContentCatalog>(); }
  TolvarGames::Command::Interfaces::ICommandRunner& Runner() {
    return Service<TolvarGames::Command::Interfaces::ICommandRunner>();
  }
  MaterialFactory& Factory() { return Service<MaterialFactory>(); }
  IBackpackService& Backpack() { return Service<IBackpackService>(); }
  Player::IEquipmentService& Equipment() { return Service<Player::IEquipmentService>(); }
  MiningStatistics& Statistics() { return Service<MiningStatistics>(); }
  GameData::IAssetBalance& Balance() { return Service<GameData::IAssetBalance>(); }
  dreeve::Ref<TolvarGame::Balance::Halvern::MaterialObjectAsset> MaterialAsset(const std::string& id) {
    return Balance().GetObjectAsset<TolvarGame::Balance::Halvern::MaterialObjectAsset>(id);
  }
  /// The plays of a sound key so far.
  int Plays(const std::string& key) {
    const auto& plays = dynamic_cast<Audio::AudioService&>(Service<Audio::IAudioService>()).PlaysPerKey();
    auto it = plays.find(key);
    return it != plays.end() ? static_cast<int>(it->second.plays) : 0;
  }

  /// Every piece out of its pool that exists now, active ones only, in scene order.
  std::vector<MaterialInteractionObject*> LiveBorrowedPieces() {
    std::vector<MaterialInteractionObject*> found;
    for (dreeve::GameObject* root : engine->ActiveScene().RootObjects())
      if (root->activeSelf())
        if (auto* piece = root->GetComponent<MaterialInteractionObject>()) found.push_back(piece);
    return found;
  }

  /// A body for the player, with its brain seated in the characters factory.
  dreeve::GameObject* SeatPlayer(dreeve::Vector3 at) {
    dreeve::GameObject* body = dreeve::GameObject::Create("Player");
    body->transform()->SetPosition(at);
    seat.player = dreeve::Ref<Player::ICharacterBrain>(body->AddComponent<BodyBrain>());
    return body;
  }

  void StepSeconds(float seconds) { Step(kFrame, static_cast<int>(seconds / kFrame + 0.5f)); }

  dreeve::test::TempFolder data{"dreeve-mining-data"};
  dreeve::test::TempFolder content{"dreeve-mining-content"};
  std::vector<std::string> entries;
  float lifetime = 30;
  PlayerSeat seat;
  std::unique_ptr<dreeve::Container> container;
};

}  // namespace Mining::test
