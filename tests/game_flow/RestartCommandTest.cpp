/*
 * Checks that a restart removes the player and asks for exactly one level load, even when pressed
 * again before that load ends. The command gets a real state machine and characters factory from a
 * container, and the machine knows a single state, LoadLevelState. That state passes its load to a
 * scene loader that counts requests and forwards them to the real one. The container must be built
 * before the command is injected, and the command injected before it is executed.
 */
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshSystem.h"
#include "game/foundation/state_machine/GameStateMachine.h"
#include "game/foundation/state_machine/IGameStateMachineConfigurationFactory.h"
#include "game/game_flow/CharactersFactory.h"
#include "game/game_flow/LoadLevelState.h"
#include "game/game_flow/RestartCommand.h"
#include "game/game_flow/SceneLoader.h"
#include "tests/game_flow/GameFlowTestSupport.h"

namespace GameFlowTest {
namespace {

namespace Sm = TolvarSDK::GameStateMachine;

/// The real scene loader, counting the loads asked of it.
class CountingSceneLoader final : public GameFlow::ISceneLoader {
 public:
  void Load(const std::string& sceneName, std::function<void()> onSceneLoaded,
            std::function<void(float)> progressCallback, bool force) override {
    // Counted when asked for, not when finished, so a load that is still pending already shows.
    ++loads;
    loader.Load(sceneName, std::move(onSceneLoaded), std::move(progressCallback), force);
  }
  std::string GetActiveSceneName() const override { return loader.GetActiveSceneName(); }

  GameFlow::SceneLoader loader;
  int loads = 0;
};

/// A configuration with the level-loading state alone.
class LevelLoadingConfiguration final : public Sm::Interfaces::IGameStateMachineConfigurationFactory {
 public:
  // Only a reference is kept, so the scene loader must outlive this configuration and the states
  // it creates.
  explicit LevelLoadingConfiguration(GameFlow::ISceneLoader& sceneLoader) : sceneLoader(sceneLoader) {}
  Sm::Implementation::StateMachineConfiguration CreateConfiguration(
      Sm::Interfaces::IGameStateMachine& stateMachine) override {
    Sm::Implementation::StateMachineConfiguration configuration;
    configuration.AddState(std::make_unique<GameFlow::LoadLevelState>(stateMachine, sceneLoader));
    return configuration;
  }

 private:
  GameFlow::ISceneLoader& sceneLoader;
};

class RestartCommandTest : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    LoadLevelFixture();
    dreeve::ContainerBuilder builder;
    RegisterPlayerServices(builder, false);
    // Registered under its own type as well, so the test can read the count from the very object
    // that the level-loading state calls through the interface.
    builder.Register<CountingSceneLoader>().As<GameFlow::ISceneLoader>().AsSelf();
    builder.Register<LevelLoadingConfiguration, GameFlow::ISceneLoader&>()
        .As<Sm::Interfaces::IGameStateMachineConfigurationFactory>();
    // The concrete type is exposed too, because the test asks for ActiveState through it.
    builder.Register<Sm::Implementation::GameStateMachine, Sm::Interfaces::IGameStateMachineConfigurationFactory&>()
        .As<Sm::Interfaces::IGameStateMachine>()
        .AsSelf();
    container = builder.Build();
    factory = &container->Resolve<GameFlow::ICharactersFactory>();
    loader = &container->Resolve<CountingSceneLoader>();
    // The command is a plain member that the container does not create, so its fields are filled
    // here by hand.
    container->Inject(command);
  }

  GameFlow::RestartCommand command;
  GameFlow::ICharactersFactory* factory = nullptr;
  CountingSceneLoader* loader = nullptr;
};

TEST_F(RestartCommandTest, TheCommandIsFieldInjected) {
  // Addresses are compared: the command must hold the container's own instances, not equal copies.
  EXPECT_EQ(command.gameStateMachine, &container->Resolve<Sm::Interfaces::IGameStateMachine>());
  EXPECT_EQ(command.charactersFactory, factory);
}

TEST_F(RestartCommandTest, RestartDestroysThePlayerAndReloadsTheLevelAndASecondPressWhileLoadingDoesNothing) {
  // Set before the restart, so that after the single frame stepped below the load is still pending
  // and the second press meets it.
  dreeve::ContentCatalog::Current().SetLatencyFrames(3);  // the reload takes a few frames
  factory->CreatePlayer();
  // This reference turns false once the object is destroyed, which separates the object's end from
  // the factory letting go of the player.
  dreeve::Ref<dreeve::GameObject> player = dreeve::GameObject::Find("Player");
  ASSERT_NE(factory->Player(), nullptr);

  command.Execute();
  // The factory gives the player up within the call, while its object lasts until the end of the
  // frame.
  EXPECT_EQ(factory->Player(), nullptr);
  EXPECT_EQ(loader->loads, 1);
  auto& machine = container->Resolve<Sm::Implementation::GameStateMachine>();
  EXPECT_NE(dynamic_cast<GameFlow::LoadLevelState*>(machine.ActiveState()), nullptr);
  Step(kFrame);
  EXPECT_FALSE(player) << "the player's object is gone at the end of the frame";

  command.Execute();  // pressed again while the level still loads
  // Still 1 from the first press; a second request would have made it 2.
  EXPECT_EQ(loader->loads, 1);
  EXPECT_EQ(factory->Player(), nullptr);
  EXPECT_EQ(loader->GetActiveSceneName(), "TestScene_Creative");
}

}  // namespace
}  // namespace GameFlowTest
