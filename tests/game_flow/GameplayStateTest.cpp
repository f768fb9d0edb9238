// The gameplay state's routines are bound to the state: when the state goes while a service it
// waits on finishes normally (services that outlive it), nothing of the state runs on.

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/tasks/Scheduler.h"
#include "game/contracts/ICharactersFactory.h"
#include "game/foundation/commands/ICommandAssetDataBase.h"
#include "game/foundation/pools/IInstancePoolService.h"
#include "game/foundation/ui/IUIService.h"
#include "game/game_flow/GameplayState.h"
#include "tests/support/EngineFixture.h"

namespace GameFlow::test {
namespace {

using ::testing::ElementsAre;

/// Services whose routines record the call, take one frame and succeed, whatever became of the
/// caller.
struct Services final : ICharactersFactory,
                        Foundation::IUIService,
                        Foundation::IInstancePoolService,
                        TolvarGames::Command::Assets::ICommandAssetDataBase {
  Player::ICharacterBrain* Player() override { return nullptr; }
  void CreatePlayer() override { calls.push_back("CreatePlayer"); }
  void DestroyPlayer() override {}

  using IUIService::HidePopupAsync;
  using IUIService::HideScreenAsync;
  using IUIService::ShowPopupAsync;
  using IUIService::ShowScreenAsync;
  dreeve::Task<Foundation::UIScreen*> ShowScreenAsync(Foundation::UIViewType type) override {
    // The call is recorded before the wait, so the journal shows what was asked for even when the
    // caller is gone before the frame ends.
    calls.push_back("ShowScreen " + std::string(type.name));
    // This suspension is the gap in which the tests remove the state: the service finishes on the
    // next frame whether or not anyone still waits for it.
    co_await dreeve::NextFrame();
    co_return nullptr;
  }
  dreeve::Task<> HideScreenAsync(Foundation::UIViewType) override { return dreeve::CompletedTask(); }
  dreeve::Task<Foundation::UIPopup*> ShowPopupAsync(Foundation::UIViewType) override { co_return nullptr; }
  dreeve::Task<> HidePopupAsync(Foundation::UIViewType) override { return dreeve::CompletedTask(); }

  dreeve::Task<dreeve::GameObject*> GetAsync(std::string) override { co_return nullptr; }
  void Release(dreeve::GameObject*) override {}
  dreeve::Task<> Prewarm(std::string key, int) override {
    calls.push_back("Prewarm " + key);
    co_await dreeve::NextFrame();
  }

  dreeve::Task<> LoadAllCommandAssets() override {
    calls.push_back("LoadAllCommandAssets");
    co_await dreeve::NextFrame();
  }
  // The callback is dropped and the subscription is empty, so a listener never hears from this
  // double; the end of LoadAllCommandAssets is the only signal.
  [[nodiscard]] dreeve::Subscription SubscribeOnCommandsLoaded(std::function<void()>) override { return {}; }
  const Entries& Commands() const override { return entries; }

  // One journal for all four interfaces, which is what lets a test check the order of calls
  // between different services.
  std::vector<std::string> calls;
  Entries entries;
};

class GameplayStateTest : public dreeve::test::EngineTest {
 protected:
  std::unique_ptr<GameplayState> MakeState() {
    // The same object stands in for each of the four services.
    return std::make_unique<GameplayState>(services, services, services, services);
  }
  Services services;
};

TEST_F(GameplayStateTest, RunsItsSequenceWhileItLives) {
  auto state = MakeState();
  state->Enter();
  // The first frame ends the command load and brings the screen, the first prewarm and the player
  // together; the second prewarm is asked for only after a later frame.
  Step(0.125f, 3);
  EXPECT_THAT(services.calls, ElementsAre("LoadAllCommandAssets", "ShowScreen GameplayHUDScreen", "Prewarm Fiber",
                                          "CreatePlayer", "Prewarm NonInteractableFiber"));
}

TEST_F(GameplayStateTest, AStateThatWentDuringAWaitRunsNothingMore) {
  const struct {
    const char* during;
    int frames;  // after entering, before the state goes
    std::vector<std::string> calls;
  } cases[] = {
      {"the command load", 0, {"LoadAllCommandAssets"}},
      {"the first prewarm",
       1,
       {"LoadAllCommandAssets", "ShowScreen GameplayHUDScreen", "Prewarm Fiber", "CreatePlayer"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.during);
    // The services are shared by the cases, so the calls of the previous one must go first.
    services.calls.clear();
    auto state = MakeState();
    state->Enter();
    Step(0.125f, c.frames);
    // The awaited service call is still suspended here: with 0 frames it is LoadAllCommandAssets,
    // with 1 frame the Fiber prewarm.
    state.reset();
    // These frames let the services finish. A routine that outlived its state would now add a
    // line, such as "ShowScreen GameplayHUDScreen" in the first case or "Prewarm
    // NonInteractableFiber" in the second.
    Step(0.125f, 3);
    EXPECT_EQ(services.calls, c.calls);
  }
}

}  // namespace
}  // namespace GameFlow::test
