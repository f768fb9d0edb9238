#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/ContentCatalog.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/di/Container.h"
#include "engine/di/ContainerBuilder.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/audio/AudioDatabase.h"
#include "game/audio/AudioService.h"
#include "game/audio/PreferencesAudioSettings.h"
#include "game/combat/CombatRecord.h"
#include "game/combat/EnemyCharacterBrain.h"
#include "game/combat/TargetForEnemyComponent.h"
#include "game/foundation/commands/AddressableCommandDataBase.h"
#include "game/foundation/commands/CommandRunner.h"
#include "game/foundation/commands/ContainerCommandFactory.h"
#include "game/foundation/injection/AssetProviderService.h"
#include "game/game_flow/CharactersFactory.h"
#include "game/player/CommonHealthBehaviourComponent.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

namespace Combat::test {

using dreeve::Ref;
using dreeve::Vector3;

/// The bundled content, copied into a temporary folder so that a test may add entries of its own,
/// a 40 x 40 walkable floor on the project's layers, and the global services the combat
/// components are injected with (asset provider, audio, command runner, characters factory, the
/// combat record) in a container of their own. Physics steps are 0.02 s, frames `kFrame`.
class CombatTest : public dreeve::test::EngineTest {
 protected:
  static constexpr float kFrame = 0.02f;

  void SetUp() override {
    EngineTest::SetUp();
    dreeve::Log::SetConsoleEnabled(false);
    engine->Info().persistentDataPath = data.Path().string();
    std::filesystem::copy(std::filesystem::path(DREEVE_SOURCE_DIR) / "content", content,
                          std::filesystem::copy_options::recursive);
    ASSERT_TRUE(engine->System<dreeve::PhysicsWorld>().LoadProjectSettings(content / "project.json"));
  }
  void TearDown() override {
    container.reset();
    engine.reset();
  }

  /// Adds a catalog entry (and writes its file) before the catalog is opened.
  void AddEntry(const std::string& key, const std::string& kind, const std::string& file, const std::string& json) {
    std::filesystem::create_directories((content / file).parent_path());
    std::ofstream(content / file) << json;
    extraEntries.push_back("{\"key\": \"" + key + "\", \"kind\": \"" + kind + "\", \"file\": \"" + file + "\"}");
  }

  /// Opens the catalog (with the added entries), lays the floor and builds the services.
  void Open() {
    if (!extraEntries.empty()) {
      std::ifstream in(content / "catalog.json");
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      const auto at = text.find("\"entries\": [") + std::string("\"entries\": [").size();
      std::string added;
      for (const std::string& entry : extraEntries) added += entry + ",\n";
      text.insert(at, "\n" + added);
      std::ofstream(content / "catalog.json") << text;
    }
    catalog = &engine->System<dreeve::ContentCatalog>();
    catalog->Open(content);
    dreeve::GameObject* floor = dreeve::GameObject::Create("Floor");
    floor->transform()->SetPosition(Vector3(0, -0.5f, 0));
    floor->AddComponent<dreeve::BoxCollider>()->SetSize(Vector3(40, 1, 40));
    floor->AddComponent<dreeve::NavMeshSurface>();
    engine->System<dreeve::NavMeshSystem>().BuildNavMesh();

    dreeve::ContainerBuilder builder;
    builder.Register<Audio::AudioDatabase>().As<Audio::IAudioDatabase>();
    builder.Register<Audio::PreferencesAudioSettings>().As<Audio::IAudioSettings>();
    builder.Register<Audio::AudioService, Audio::IAudioDatabase&, Audio::IAudioSettings&>().As<Audio::IAudioService>();
    builder.Register<Foundation::AssetProviderService, dreeve::IObjectResolver&>().As<Foundation::IAssetProvider>();
    using namespace TolvarGames::Command;
    builder.Register<Assets::AddressableCommandDataBase>().As<Assets::ICommandAssetDataBase>();
    builder.Register<Container::ContainerCommandFactory, dreeve::IObjectResolver&, Assets::ICommandAssetDataBase&>()
        .As<Interfaces::ICommandFactory>();
    builder.Register<Implementation::CommandRunner, Interfaces::ICommandFactory&>().As<Interfaces::ICommandRunner>();
    builder.Register<GameFlow::CharactersFactory, dreeve::IObjectResolver&, Foundation::IAssetProvider&>()
        .As<GameFlow::ICharactersFactory>();
    builder.Register<CombatRecord>().AsSelf();
    container = builder.Build();
    // The fixed-step accumulator reaches its first 0.02 s step only in the second frame of 0.02 s
    // (float frame times); from then on every frame runs exactly one step.
    StepFrames(1);
  }

  Foundation::IAssetProvider& Provider() { return container->Resolve<Foundation::IAssetProvider>(); }
  Audio::AudioService& Audio() {
    return dynamic_cast<Audio::AudioService&>(container->Resolve<Audio::IAudioService>());
  }
  CombatRecord& Record() { return container->Resolve<CombatRecord>(); }

  /// An instance of the template `key` at `at`, its injectable components injected (as the asset
  /// provider's injecting operations do).
  dreeve::GameObject* Spawn(const std::string& key, Vector3 at,
                            const dreeve::Quaternion& rotation = dreeve::Math::Identity()) {
    dreeve::GameObject* made = catalog->Instantiate(key, at, rotation);
    container->InjectInjectables(*made);
    return made;
  }
  /// The bundled enemy at `at`, injected.
  EnemyCharacterBrain* SpawnEnemy(Vector3 at) {
    dreeve::GameObject* made = Spawn("Enemy", at);
    return made->GetComponent<EnemyCharacterBrain>();
  }

  /// Something enemies may attack (on the layer "Player"): a box with `hp` hit points, refilled
  /// at its first frame.
  TargetForEnemyComponent* MakeTarget(Vector3 at, int hp = 100, const std::string& name = "Target") {
    dreeve::ConstructionBatch batch;
    dreeve::GameObject* go = dreeve::GameObject::Create(name);
    go->SetLayer(dreeve::LayerMask::NameToLayer("Player"));
    go->transform()->SetPosition(at);
    auto* box = go->AddComponent<dreeve::BoxCollider>();
    box->SetSize(Vector3(0.8f, 2, 0.8f));
    box->SetCenter(Vector3(0, 1, 0));
    go->AddComponent<Player::CommonHealthBehaviourComponent>()->MaxHp = hp;
    return go->AddComponent<TargetForEnemyComponent>();
  }

  /// A static wall on the layer "Obstacle": `size` full edges, centred at `at`.
  dreeve::GameObject* MakeWall(Vector3 at, Vector3 size) {
    dreeve::GameObject* go = dreeve::GameObject::Create("Wall");
    go->SetLayer(dreeve::LayerMask::NameToLayer("Obstacle"));
    go->transform()->SetPosition(at);
    go->AddComponent<dreeve::BoxCollider>()->SetSize(size);
    return go;
  }

  void StepFrames(int frames) { Step(kFrame, frames); }
  void StepSeconds(float seconds) { Step(kFrame, static_cast<int>(seconds / kFrame + 0.5f)); }

  dreeve::test::TempFolder folder{"dreeve-combat"};
  std::filesystem::path content = folder / "content";
  dreeve::test::TempFolder data{"dreeve-combat-data"};
  std::vector<std::string> extraEntries;
  dreeve::ContentCatalog* catalog = nullptr;
  std::unique_ptr<dreeve::Container> container;
};

}  // namespace Combat::test
