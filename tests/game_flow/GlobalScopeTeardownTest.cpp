// The global scope torn down while its routines wait: the start-up sequence, screen requests, pool
// prewarms, loads. With asset latency raised every wait is really pending when the scope goes;
// the frames after must touch nothing of it (the sanitiser reports any access) and the waiting
// routines end as cancelled.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/LifetimeScope.h"
#include "engine/tasks/Task.h"
#include "game/contracts/ICharactersFactory.h"
#include "game/foundation/commands/ICommandAssetDataBase.h"
#include "game/foundation/injection/IAssetProvider.h"
#include "game/foundation/pools/IInstancePoolService.h"
#include "game/foundation/pools/InstancePool.h"
#include "game/foundation/pools/InstancePoolService.h"
#include "game/foundation/state_machine/GameStateMachine.h"
#include "game/foundation/ui/IUIService.h"
#include "game/foundation/ui/UIService.h"
#include "game/game_data/IAssetBalance.h"
#include "game/game_flow/BootstrapState.h"
#include "game/game_flow/GameplayState.h"
#include "game/game_flow/LevelDIContainer.h"
#include "game/game_flow/LoadLevelState.h"
#include "game/game_ui/GameplayHUDScreen.h"
#include "game/game_ui/PrivacyPolicyPopup.h"
#include "tests/game_flow/GameRunSupport.h"

namespace GameFlow::test {
namespace {

using TolvarSDK::GameStateMachine::Implementation::GameStateMachine;
using TolvarSDK::GameStateMachine::Interfaces::IGameStateMachine;

constexpr int kLatency = 4;  // frames for every asset operation
constexpr float kFrame = 1.f / 60.f;

/// How the scope goes: its container disposed (the scope object stays, unbuilt), or its object
/// destroyed at once, or at the end of the frame.
enum class Teardown { DisposeContainer, DestroyImmediate, DestroyAtEndOfFrame };

class GlobalScopeTeardownTest : public GameRunTest {
 public:
  using GameRunTest::Made;

 protected:
  void SetUp() override {
    GameRunTest::SetUp();
    engine->System<dreeve::ContentCatalog>().SetLatencyFrames(kLatency);
  }

  static dreeve::LifetimeScope* Scope() { return dreeve::LifetimeScope::FindByTypeName("GlobalDIContainer"); }

  bool InState(const std::function<bool(TolvarSDK::GameStateMachine::Interfaces::IBaseState*)>& is) const {
    auto* machine = dynamic_cast<GameStateMachine*>(Made<IGameStateMachine>());
    return machine != nullptr && is(machine->ActiveState());
  }
  template <class State>
  bool In() const {
    return InState([](auto* state) { return dynamic_cast<State*>(state) != nullptr; });
  }

  void TearDownScope(Teardown how) {
    dreeve::LifetimeScope* scope = Scope();
    ASSERT_NE(scope, nullptr);
    switch (how) {
      case Teardown::DisposeContainer:
        scope->DisposeContainer();
        break;
      case Teardown::DestroyImmediate:
        dreeve::DestroyImmediate(scope->gameObject());
        break;
      case Teardown::DestroyAtEndOfFrame:
        dreeve::Destroy(scope->gameObject());
        Step(kFrame);
        break;
    }
    ASSERT_EQ(Global(), nullptr);
  }

  /// Shuts the engine down (whatever still waits ends) and starts a fresh one for the next case.
  void ShutDownAndStartAgain() {
    Relaunch();
    engine->System<dreeve::ContentCatalog>().SetLatencyFrames(kLatency);
  }

  /// The bundled content, copied, with the global scope template made of another scope type.
  void UseGlobalScopeType(const std::string& type) {
    const auto content = dataFolder / "content";
    std::filesystem::copy(contentFolder, content, std::filesystem::copy_options::recursive);
    contentFolder = content;
    auto& catalog = engine->System<dreeve::ContentCatalog>();
    catalog.Open(contentFolder);
    const auto path = contentFolder / catalog.FindEntry("GlobalDIContainer")->file;
    std::string text = *dreeve::Files::ReadAllText(path);
    const std::string from = "\"type\": \"GlobalDIContainer\"";
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, from.size(), "\"type\": \"" + type + "\"");
    std::ofstream(path) << text;
  }

  void ExpectNoErrorLogged() {
    for (const auto& entry : log.Entries()) EXPECT_NE(entry.level, dreeve::LogLevel::Error) << entry.message;
  }

  dreeve::LogCapture log;
};

const Teardown kTeardowns[] = {Teardown::DisposeContainer, Teardown::DestroyImmediate, Teardown::DestroyAtEndOfFrame};

std::string Name(Teardown how) {
  switch (how) {
    case Teardown::DisposeContainer:
      return "container disposed";
    case Teardown::DestroyImmediate:
      return "scope object destroyed at once";
    case Teardown::DestroyAtEndOfFrame:
      return "scope object destroyed at the end of the frame";
  }
  return {};
}

TEST_F(GlobalScopeTeardownTest, TheStartUpWaitingOnTheBalanceLoadEndsWithTheScope) {
  for (Teardown how : kTeardowns) {
    SCOPED_TRACE(Name(how));
    GiveConsent();
    Boot();
    Step(kFrame);
    ASSERT_TRUE(In<BootstrapState>());
    auto* balance = Made<GameData::IAssetBalance>();
    ASSERT_NE(balance, nullptr);
    ASSERT_TRUE(balance->Assets().empty()) << "the balance load is not pending";
    TearDownScope(how);
    Step(kFrame, 3 * kLatency);
    EXPECT_EQ(engine->ActiveScene().Name(), "Boot") << "the start-up went on to the level";
    ExpectNoErrorLogged();
    ShutDownAndStartAgain();
  }
}

TEST_F(GlobalScopeTeardownTest, TheStartUpWaitingForTheEntryPointsBeforeTheProgressLoadEndsWithTheScope) {
  // With a balance loader that is done within the call (the scope StartupTraceTest.cpp registers),
  // the start-up reaches its wait for the entry points in the first frame; the scope goes before
  // they start, so the wait is over at the next update step.
  ASSERT_NE(dreeve::TypeRegistry::Global().Find("ImmediateBalanceGlobalDIContainer"), nullptr);
  UseGlobalScopeType("ImmediateBalanceGlobalDIContainer");
  // (A scope destroyed at the end of the frame lets that frame start the entry points first.)
  for (Teardown how : {Teardown::DisposeContainer, Teardown::DestroyImmediate}) {
    SCOPED_TRACE(Name(how));
    GiveConsent();
    Boot();
    ASSERT_TRUE(In<BootstrapState>());
    ASSERT_FALSE(Made<GameData::IAssetBalance>()->Assets().empty()) << "the balance did not load at once";
    TearDownScope(how);
    Step(kFrame, 3 * kLatency);
    EXPECT_EQ(engine->ActiveScene().Name(), "Boot") << "the start-up went on to the level";
    ExpectNoErrorLogged();
    ShutDownAndStartAgain();
  }
}

/// A request made of a global service while the start-up waits, kept as a task.
struct Request {
  const char* name;
  std::function<dreeve::Task<>(GlobalScopeTeardownTest&)> start;
};

TEST_F(GlobalScopeTeardownTest, RequestsWaitingOnTheirLoadsEndCanceledWithTheScope) {
  const std::vector<Request> requests = {
      {"screen request waiting on the factory",
       [](GlobalScopeTeardownTest& t) -> dreeve::Task<> {
         (void)co_await t.Made<Foundation::IUIService>()->ShowScreenAsync<GameUI::GameplayHUDScreen>();
       }},
      {"pool prewarm waiting on its template",
       [](GlobalScopeTeardownTest& t) {
         return t.Made<Foundation::IInstancePoolService>()->Prewarm(GameplayState::FIBER_POOL_KEY, 5);
       }},
      {"pool get waiting on its template",
       [](GlobalScopeTeardownTest& t) -> dreeve::Task<> {
         (void)co_await t.Made<Foundation::IInstancePoolService>()->GetAsync(GameplayState::FIBER_POOL_KEY);
       }},
      {"command load",
       [](GlobalScopeTeardownTest& t) {
         return t.Made<TolvarGames::Command::Assets::ICommandAssetDataBase>()->LoadAllCommandAssets();
       }},
      {"injecting instantiation",
       [](GlobalScopeTeardownTest& t) -> dreeve::Task<> {
         (void)co_await t.Made<Foundation::IAssetProvider>()->InstantiateAsyncObjectInjectable(
             GameplayState::FIBER_POOL_KEY, dreeve::Vector3(0.f));
       }},
  };
  for (const Request& request : requests) {
    for (Teardown how : kTeardowns) {
      SCOPED_TRACE(std::string(request.name) + ", " + Name(how));
      GiveConsent();
      Boot();
      dreeve::Task<> task = request.start(*this);
      Step(kFrame);
      ASSERT_FALSE(task.IsCompleted()) << "the request is not pending";
      TearDownScope(how);
      Step(kFrame, 3 * kLatency);
      ASSERT_TRUE(task.IsCompleted());
      EXPECT_EQ(task.Status(), dreeve::TaskStatus::Canceled);
      ExpectNoErrorLogged();
      ShutDownAndStartAgain();
    }
  }
}

TEST_F(GlobalScopeTeardownTest, TheLevelLoadEndingAfterTheScopeWentCallsNothingOfTheStartUp) {
  for (Teardown how : kTeardowns) {
    SCOPED_TRACE(Name(how));
    GiveConsent();
    Boot();
    ASSERT_TRUE(StepUntil([&] { return In<LoadLevelState>(); }));
    TearDownScope(how);
    Step(kFrame, 3 * kLatency);
    // The scene still arrives (the catalog's load is nobody's routine); its scope is not built.
    ASSERT_EQ(engine->ActiveScene().Name(), LoadLevelState::LEVEL_SCENE_KEY);
    dreeve::GameObject* levelScope = dreeve::GameObject::Find("LEVEL_DI_CONTAINER");
    ASSERT_NE(levelScope, nullptr);
    EXPECT_FALSE(levelScope->GetComponent<LevelDIContainer>()->IsBuilt());
    ExpectNoErrorLogged();
    ShutDownAndStartAgain();
  }
}

TEST_F(GlobalScopeTeardownTest, GameplayRequestsForTheHUDAndThePoolsEndWithTheScope) {
  for (Teardown how : kTeardowns) {
    SCOPED_TRACE(Name(how));
    GiveConsent();
    Boot();
    ASSERT_TRUE(StepUntil([&] {
      auto* factory = Made<ICharactersFactory>();
      return factory != nullptr && factory->Player() != nullptr;
    }));
    // The level's components hold the global services they were injected with, so the level goes
    // first (as it does when the engine shuts down); the state's requests still wait.
    engine->UnloadScene(*engine->FindScene(LoadLevelState::LEVEL_SCENE_KEY));
    auto* ui = dynamic_cast<Foundation::UIService*>(Made<Foundation::IUIService>());
    auto* pools = dynamic_cast<Foundation::InstancePoolService*>(Made<Foundation::IInstancePoolService>());
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(pools, nullptr);
    ASSERT_EQ(ui->ActiveScreen(), nullptr) << "the HUD request is not pending";
    ASSERT_EQ(pools->FindPool(GameplayState::FIBER_POOL_KEY), nullptr) << "the prewarm is not pending";
    TearDownScope(how);
    Step(kFrame, 3 * kLatency);
    ExpectNoErrorLogged();
    ShutDownAndStartAgain();
  }
}

}  // namespace
}  // namespace GameFlow::test
