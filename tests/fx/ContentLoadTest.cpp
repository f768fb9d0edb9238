/*
 * Loads timeline content through a real ContentCatalog, checking both what plays and how bad files
 * are refused. The first tests instantiate templates from the fixture folder and step the engine,
 * watching an object that the signals switch off and on. The last one writes its own folder,
 * plants one bad file after another and opens a new catalog on each, sharing only the fixture's
 * registry.
 */
#include <gmock/gmock.h>

#include <fstream>
#include <optional>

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
#include "tests/support/HostileFiles.h"
#include "tests/support/TempFolder.h"

namespace dreeve::test {
namespace {

using ::testing::HasSubstr;

// The real catalog over tests/fixtures/fx/content: a cut-scene template whose signals and button
// are authored.
class ContentLoadTest : public EngineTest {
 protected:
  // The base SetUp comes first because the catalog is taken from its engine; the types are
  // registered before any content is loaded.
  void SetUp() override {
    EngineTest::SetUp();
    Registries registries(registry);
    RegisterFx(registries);
    catalog = &engine->System<ContentCatalog>();
    catalog->SetRegistry(registry);
    catalog->Open(std::string(DREEVE_SOURCE_DIR) + "/tests/fixtures/fx/content");
  }
  // Belongs to the fixture object, which is new for each test, so a type that one test registers
  // does not reach the next.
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
  // The time is now 0.25 + 5 × 0.25 = 1.5 s, half of the 3 s duration, so the Stopped state
  // checked below comes from the click and not from reaching the end.
  Step(0.25f, 5);  // 1.5 s
  EXPECT_TRUE(brain->activeSelf());

  ASSERT_TRUE(skip->Click());
  EXPECT_EQ(player->state(), TimelinePlayer::PlayState::Stopped);
}

TEST_F(ContentLoadTest, AnAuthoredSignalCallThatThrowsIsLoggedAndTheNextBindingStillRuns) {
  // Not derived from std::exception, so a handler for that type alone would let it through.
  struct NotAStandardException {};
  class Thrower : public Component {
   public:
    void Throw() { throw NotAStandardException{}; }
  };
  // Registered before the template is instantiated, so that the content can name the type and its
  // method.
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
  // The path leads from the root of the file to the faulty field. The second case asks for one key
  // but expects the name of the timeline file that holds the fault.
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

// The table of bad input of a timeline file: each row stops the load with an error naming the file
// and the field, or loads; none crashes, blocks or reads outside the content folder.
TEST_F(ContentLoadTest, EveryHostileTimelineFileStopsTheLoadWithANamedError) {
  const TempFolder content("dreeve-timeline-hostile");
  const TempFolder outside("dreeve-timeline-outside");
  // A valid timeline, used as the base of the shared rows and as the file outside the content
  // folder. Being valid, it would load without an error if a row reached it, and that row would
  // then fail.
  const std::string good = R"({"type": "TimelineAsset", "duration": 4, "markers": [{"time": 1, "signal": "Go"}]})";
  const std::string file = "Intro.timeline.json";
  std::ofstream(content / "catalog.json")
      << R"({"entries": [{"key": "Intro", "kind": "asset", "file": ")" + file + R"("}]})";
  std::ofstream(outside / "elsewhere.json") << good;
  std::vector<HostileContentRow> rows = HostileContentRows(good, "entries[0].file", outside / "elsewhere.json");
  // Builds a row from literal text. An empty message means that the file must load, as in the row
  // with large numbers.
  const auto text = [](const char* name, std::string body, std::string path, std::string message) {
    return HostileContentRow{HostileFile::Text(name, std::move(body)), std::move(path), std::move(message)};
  };
  rows.push_back(text("a wrong kind of a field", R"({"type": "TimelineAsset", "duration": "long"})", "duration",
                      "expected a number of seconds"));
  // Times are doubles: numbers past 32 bits are times like any other.
  rows.push_back(text(
      "numbers beyond 32 bits",
      R"({"type": "TimelineAsset", "duration": 1e300, "markers": [{"time": 4294967296, "signal": "Go"}]})", "", ""));
  // NaN is not a JSON literal, so parsing fails before there is a field to name and the path stays
  // empty.
  rows.push_back(text("NaN", R"({"type": "TimelineAsset", "duration": NaN})", "", "malformed JSON"));
  // The first element of the outer list is itself a list, so the error is expected at markers[0],
  // whatever lies deeper.
  rows.push_back(text("a field nested 100,000 deep",
                      R"({"type": "TimelineAsset", "duration": 1, "markers": )" + HostileFile::Nested(100000) + "}",
                      "markers[0]", "expected an object, got a list"));
  rows.push_back(text("a key given twice", R"({"type": "TimelineAsset", "duration": 1, "duration": 2})", "duration",
                      "the key 'duration' is given twice"));
  rows.push_back(text("an unknown type", R"({"type": "Timeline", "duration": 1})", "type", "unknown type 'Timeline'"));

  for (const HostileContentRow& row : rows) {
    SCOPED_TRACE(row.file.name);
    // Clears what the previous row planted, even a directory; a symbolic link is removed without
    // touching its target.
    std::filesystem::remove_all(content / file);
    row.file.plant(content / file);
    // A new catalog for each row, so nothing loaded for an earlier row can answer for this one.
    ContentCatalog fresh;
    fresh.SetRegistry(registry);
    std::optional<ContentError> error;
    try {
      fresh.Open(content.Path());
      fresh.LoadAsset("Intro");
    } catch (const ContentError& e) {
      error = e;
    }
    // The message after << is evaluated only when the check fails, so error is not dereferenced
    // while empty.
    if (row.message.empty()) {
      EXPECT_FALSE(error.has_value()) << error->what();
      continue;
    }
    // ASSERT leaves the test here, because the checks below dereference error.
    ASSERT_TRUE(error.has_value()) << "no error";
    // An error raised while opening names the catalog; otherwise it names the timeline file.
    EXPECT_EQ(error->File(), row.atOpen ? "catalog.json" : file) << error->what();
    EXPECT_EQ(error->Path(), row.path) << error->what();
    EXPECT_THAT(error->Message(), HasSubstr(row.message));
  }
}

}  // namespace
}  // namespace dreeve::test
