#include <gmock/gmock.h>

#include "engine/content/ContentCatalog.h"
#include "engine/content/ContentError.h"
#include "engine/content/Registries.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/fx/FxRegistration.h"
#include "engine/fx/TimelinePlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRegistration.h"
#include "tests/support/EngineFixture.h"

namespace dreeve::test {
namespace {

using ::testing::HasSubstr;

// The real catalog over tests/fixtures/fx/content: a cut-scene template whose signals and button
// are authored.
class ContentLoadTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Registries registries(registry);
    RegisterFx(registries);
    catalog = &engine->System<ContentCatalog>();
    catalog->SetRegistry(registry);
    catalog->Open(std::string(DREEVE_SOURCE_DIR) + "/tests/fixtures/fx/content");
  }
  TypeRegistry registry;
  ContentCatalog* catalog = nullptr;
};

TEST_F(ContentLoadTest, AnAuthoredCutsceneSignalsItsTargetsAndStopsFromItsButton) {
  GameObject* cutscene = catalog->Instantiate("Cutscene");
  auto* player = cutscene->GetComponent<TimelinePlayer>();
  ASSERT_NE(player, nullptr);
  ASSERT_NE(player->asset(), nullptr);
  EXPECT_EQ(player->duration(), 3.0);
  EXPECT_EQ(player->state(), TimelinePlayer::PlayState::Playing);  // played on awake
  GameObject* brain = cutscene->transform()->Find("Brain")->gameObject();
  auto* skip = cutscene->transform()->Find("Skip")->gameObject()->GetComponent<Button>();
  EXPECT_EQ(skip->gameObject()->GetComponent<Image>()->fillAmount(), 0.5f);

  Step(0.25f);  // the marker at 0
  EXPECT_FALSE(brain->activeSelf());
  Step(0.25f, 5);  // 1.5 s
  EXPECT_TRUE(brain->activeSelf());

  ASSERT_TRUE(skip->Click());
  EXPECT_EQ(player->state(), TimelinePlayer::PlayState::Stopped);
}

TEST_F(ContentLoadTest, AnAuthoredSignalCallThatThrowsIsLoggedAndTheNextBindingStillRuns) {
  struct NotAStandardException {};
  class Thrower : public Component {
   public:
    void Throw() { throw NotAStandardException{}; }
  };
  registry.RegisterComponent<Thrower>("Thrower").Method("Throw", &Thrower::Throw);
  LogCapture log;
  GameObject* cutscene = catalog->Instantiate("ThrowingCutscene");
  GameObject* brain = cutscene->transform()->Find("Brain")->gameObject();
  Step(0.25f);  // the marker at 0: the throwing binding, then the one that disables the brain
  EXPECT_FALSE(brain->activeSelf());
  EXPECT_EQ(log.Count(LogLevel::Error, "[Timeline] signal DisableBrain: an exception of an unknown type"), 1);
}

TEST_F(ContentLoadTest, BadTimelineContentStopsTheLoadWithANamedError) {
  struct Case {
    const char* key;
    const char* file;
    const char* path;
  };
  for (const Case& c : {Case{"BadSignals", "BadSignals.json", "components[0](TimelinePlayer).signals[0].call"},
                        Case{"UsesBadTimeline", "BadTimeline.json", "markers[0]"}}) {
    SCOPED_TRACE(c.key);
    try {
      catalog->Instantiate(c.key);
      ADD_FAILURE() << "expected an error";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.File(), c.file);
      EXPECT_EQ(e.Path(), c.path);
    }
  }
}

}  // namespace
}  // namespace dreeve::test
