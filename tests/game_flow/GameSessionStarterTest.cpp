/*
 * Checks when the session starter opens a session and what disposing of its container does before
 * and after that. The fixture writes a small content folder, instantiates the aggregator from it
 * and registers that instance beside a real profile, so the starter is built along with the
 * container. The tests then step frames and change focus, reading the profile's session index and
 * the aggregator's queue as evidence.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "game/analytics/AnalyticAggregator.h"
#include "game/analytics/GUIDAsUserIdProvider.h"
#include "game/analytics/IAnalyticService.h"
#include "game/analytics/IPlayerProfile.h"
#include "game/analytics/LocalGameSession.h"
#include "game/analytics/PlayerProfile.h"
#include "game/game_flow/GameSessionStarter.h"
#include "tests/game_flow/GameFlowTestSupport.h"
#include "tests/support/TempFolder.h"

namespace GameFlowTest {
namespace {

using namespace TolvarGames::Analytics;

/// The real aggregator (no modules) and profile file in a temporary data folder, and the starter
/// as the global scope registers it: an entry point built with the container.
class GameSessionStarterTest : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    std::filesystem::create_directories(folder / "data");
    std::filesystem::create_directories(folder / "content");
    // Set before the container is built, so that the profile keeps its file in the temporary
    // folder.
    engine->Info().persistentDataPath = (folder / "data").string();
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // on disk before the catalog opens it.
    std::ofstream(folder / "content" / "catalog.json")
        << R"({"entries": [{"key": "Analytics", "kind": "template", "file": "Analytics.json"}]})";
    std::ofstream(folder / "content" / "Analytics.json")
        << R"({"name": "Analytics", "components": [{"type": "AnalyticAggregator"}]})";
    dreeve::ContentCatalog::Current().Open(folder / "content");
    aggregator = dreeve::ContentCatalog::Current().Instantiate("Analytics")->GetComponent<AnalyticAggregator>();

    dreeve::ContainerBuilder builder;
    builder.Register<GUIDAsUserIdProvider>().As<IUserIdProvider>();
    builder.Register<PlayerProfile, IUserIdProvider&>().As<IPlayerProfile>();
    // The component made from the content is registered as it is, so the starter and the test look
    // at the same queue.
    builder.RegisterInstance(*aggregator).As<IAnalyticService>().AsSelf();
    builder.RegisterEntryPoint<GameFlow::GameSessionStarter, IAnalyticService&, IPlayerProfile&>().AsSelf();
    container = builder.Build();
    profile = &container->Resolve<IPlayerProfile>();
  }
  dreeve::test::TempFolder folder{"dreeve-session-starter"};
  AnalyticAggregator* aggregator = nullptr;
  // Belongs to the container and must not be read once that is disposed of.
  IPlayerProfile* profile = nullptr;
};

TEST_F(GameSessionStarterTest, TheSessionStartsInTheNextFrameAndEndsFollowingFocusWhenDisposed) {
  auto& starter = container->Resolve<GameFlow::GameSessionStarter>();
  // Building the container creates the starter but opens no session; that takes a frame.
  EXPECT_EQ(starter.GameSession(), nullptr);
  EXPECT_EQ(profile->SessionIndex(), 0);
  Step(kFrame);
  ASSERT_NE(starter.GameSession(), nullptr);
  EXPECT_TRUE(starter.GameSession()->SessionStarted());
  EXPECT_EQ(profile->SessionIndex(), 1);
  EXPECT_EQ(aggregator->QueuedEventCount(), 1u);  // "SESSION_OPEN", queued until initialisation

  container->Dispose();
  engine->SetFocus(false);  // no longer followed: no "SESSION_END"
  // The count stays at the one opening event, so losing focus after disposal queued nothing more.
  EXPECT_EQ(aggregator->QueuedEventCount(), 1u);
}

TEST_F(GameSessionStarterTest, DisposingBeforeTheStartDoesNothing) {
  // Read before the disposal, because the pointer is not valid afterwards.
  EXPECT_EQ(profile->SessionIndex(), 0);
  container->Dispose();  // the profile goes with the container
  // This is the frame in which the session would have started; the focus changes after it cover
  // both directions.
  Step(kFrame);
  engine->SetFocus(false);
  engine->SetFocus(true);
  EXPECT_EQ(aggregator->QueuedEventCount(), 0u);  // no session opened, none ended
  EXPECT_EQ(log.Count(dreeve::LogLevel::Error), 0);
}

}  // namespace
}  // namespace GameFlowTest
