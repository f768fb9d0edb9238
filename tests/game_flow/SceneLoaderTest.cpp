/*
 * Checks when the scene loader reports progress, when it calls back and which scene is active at
 * that moment. Each test starts with the Menu scene active, asks for a load and then steps frames
 * by hand. Callbacks go into a journal, so their order is checked along with their number. A live
 * reference to an object of the first scene tells a real reload from a scene left alone, which the
 * scene name cannot do.
 */
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshSystem.h"
#include "game/game_flow/SceneLoader.h"
#include "tests/game_flow/GameFlowTestSupport.h"

namespace GameFlowTest {
namespace {

/// The real loader over the level fixture's catalog; every callback writes a journal line.
class SceneLoaderTest : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    OpenFixture("level");
    // Loaded through the catalog and not through the loader under test, so the journal is still
    // empty when a test begins.
    dreeve::ContentCatalog::Current().LoadScene("Menu");
    menuRoot = dreeve::GameObject::Find("MenuRoot");
    ASSERT_TRUE(menuRoot);
  }
  void Load(const std::string& scene, bool force) {
    // The active scene is read when the callback runs, not when the load is asked for. Fractions
    // are cut to three characters: 0.000000 becomes "0.0".
    loader.Load(
        scene, [this] { journal.push_back("loaded " + loader.GetActiveSceneName()); },
        [this](float fraction) { journal.push_back("progress " + std::to_string(fraction).substr(0, 3)); }, force);
  }

  GameFlow::SceneLoader loader;
  std::vector<std::string> journal;
  dreeve::Ref<dreeve::GameObject> menuRoot;
};

TEST_F(SceneLoaderTest, TheActiveSceneWithoutForceCallsBackInsideTheCallAndLoadsNothing) {
  Load("Menu", false);
  EXPECT_EQ(journal, (std::vector<std::string>{"loaded Menu"}));
  // Further frames would bring out a late second callback or a load started in the background.
  Step(kFrame, 3);
  EXPECT_EQ(journal.size(), 1u);
  EXPECT_TRUE(menuRoot) << "the scene was not loaded again";
}

TEST_F(SceneLoaderTest, AForcedLoadReloadsTheActiveSceneAndReportsProgressBeforeTheCallback) {
  Load("Menu", true);
  EXPECT_EQ(journal, (std::vector<std::string>{"progress 0.0"}));  // within the call; nothing loaded yet
  Step(kFrame);                                                    // the load finishes in its first frame
  // The second 0.0 comes from the frame's own report; the final 1.0 comes before the callback.
  EXPECT_EQ(journal, (std::vector<std::string>{"progress 0.0", "progress 0.0", "progress 1.0", "loaded Menu"}));
  EXPECT_FALSE(menuRoot) << "the old scene was replaced";
  EXPECT_TRUE(dreeve::GameObject::Find("MenuRoot"));
  Step(kFrame, 2);
  EXPECT_EQ(journal.size(), 4u);
}

TEST_F(SceneLoaderTest, ASlowLoadReportsEachFrameAndTheCallbackSeesTheNewSceneWithItsNavigationMesh) {
  dreeve::ContentCatalog::Current().SetLatencyFrames(3);
  bool meshAtCallback = false;
  std::string sceneAtCallback;
  int progressReports = 0;
  // Both callbacks write to locals of this test, so the load has to end before the test returns;
  // the third frame sees to that.
  loader.Load(
      "TestScene_Creative",
      [&] {
        meshAtCallback = engine->System<dreeve::NavMeshSystem>().HasNavMesh();
        sceneAtCallback = loader.GetActiveSceneName();
      },
      [&](float) { ++progressReports; });
  Step(kFrame, 2);
  EXPECT_EQ(progressReports, 3);  // the call and two frames
  // The old scene stays active for as long as the load is pending.
  EXPECT_EQ(loader.GetActiveSceneName(), "Menu");
  Step(kFrame);
  EXPECT_EQ(progressReports, 5);  // the third frame, then the final fraction
  EXPECT_EQ(sceneAtCallback, "TestScene_Creative");
  EXPECT_TRUE(meshAtCallback);
}

TEST_F(SceneLoaderTest, AFailedLoadStillCallsBackAndKeepsTheActiveScene) {
  for (const char* scene : {"Broken", "NotInTheCatalog"}) {
    SCOPED_TRACE(scene);
    journal.clear();
    // Without this the second pass would also count the first one's error and find 2.
    log.Clear();
    Load(scene, false);
    Step(kFrame, 2);
    // The same lines as for a successful load: only the scene name shows the failure, so a caller
    // cannot take the callback as proof that its scene arrived.
    EXPECT_EQ(journal, (std::vector<std::string>{"progress 0.0", "progress 0.0", "progress 1.0", "loaded Menu"}));
    EXPECT_TRUE(menuRoot);
    EXPECT_EQ(log.Count(dreeve::LogLevel::Error, "[Content]"), 1);
  }
}

TEST_F(SceneLoaderTest, AnEngineGoingDownMidLoadCallsNothing) {
  Load("TestScene_Creative", true);
  // The loader and the journal outlive the engine here, so a callback made during or after the
  // shutdown would leave a line.
  engine.reset();
  EXPECT_EQ(journal, (std::vector<std::string>{"progress 0.0"}));
}

}  // namespace
}  // namespace GameFlowTest
