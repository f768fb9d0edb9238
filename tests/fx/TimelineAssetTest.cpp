/*
 * Checks how a timeline is parsed from JSON, both from a fixture file and from short bad inputs.
 * Parsing either returns an asset with its markers in time order or throws one content error,
 * whose text starts with the file name and the path of the field at fault. The file name is just a
 * label passed in by the caller, since the JSON has been parsed beforehand.
 */
#include <gmock/gmock.h>

#include <fstream>
#include <string>

#include "engine/content/ContentError.h"
#include "engine/content/Json.h"
#include "engine/fx/TimelineAsset.h"

namespace dreeve::test {
namespace {

using ::testing::ElementsAre;
using ::testing::Field;

// The path starts at DREEVE_SOURCE_DIR, so the working directory of the test run does not matter.
Json LoadFixture(const std::string& name) {
  std::ifstream in(std::string(DREEVE_SOURCE_DIR) + "/tests/fixtures/fx/content/" + name);
  return Json::parse(in);
}

TEST(TimelineAssetTest, ReadsAFileWithMarkersInTimeOrder) {
  // The second argument differs from the fixture's real name on purpose of labelling only; nothing
  // is opened under it.
  auto asset = TimelineAsset::Parse(LoadFixture("Intro.timeline.json"), "Timelines/Intro.json");
  EXPECT_EQ(asset->duration(), 3.0);
  EXPECT_THAT(
      asset->markers(),
      ElementsAre(Field(&SignalMarker::signal, "DisableBrain"), Field(&SignalMarker::signal, "WarpPlayer"),
                  Field(&SignalMarker::signal, "MoveToPoint"), Field(&SignalMarker::signal, "ReenableOnArrive")));
  // Index 2 is MoveToPoint in the sorted list.
  EXPECT_EQ(asset->markers()[2].time, 1.5);
}

TEST(TimelineAssetTest, BadFilesGiveOneErrorNamingTheFileAndField) {
  struct Case {
    const char* json;
    const char* error;
  };
  // Marker errors carry the index within the list: with a duration of 1, the marker at 0 passes
  // and the one at 2 fails as markers[1].time.
  const Case cases[] = {
      {R"([1, 2])", "Bad.json: expected an object, got a list"},
      {R"({"markers": []})", "Bad.json: missing field 'duration'"},
      {R"({"duration": -1})", "Bad.json: duration: expected a number of seconds, 0 or more"},
      {R"({"duration": "long"})", "Bad.json: duration: expected a number of seconds, 0 or more"},
      {R"({"type": "AnimatorController", "duration": 1})", "Bad.json: type: expected \"TimelineAsset\""},
      {R"({"duration": 1, "loop": true})", "Bad.json: loop: unknown field 'loop'"},
      {R"({"duration": 1, "markers": {}})", "Bad.json: markers: expected a list of markers"},
      {R"({"duration": 1, "markers": [{"signal": "A"}]})", "Bad.json: markers[0]: missing field 'time'"},
      {R"({"duration": 1, "markers": [{"time": 0, "signal": "A"}, {"time": 2, "signal": "B"}]})",
       "Bad.json: markers[1].time: lies after the end of the timeline (duration 1.0)"},
      {R"({"duration": 1, "markers": [{"time": 0.5, "signal": ""}]})",
       "Bad.json: markers[0].signal: expected the name of a signal"},
      {R"({"duration": 1, "markers": [{"time": 0.5, "signal": "A", "arg": 1}]})",
       "Bad.json: markers[0].arg: unknown field 'arg'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      // The JSON itself is well formed in each row, so the error comes from the timeline's own
      // checks.
      TimelineAsset::Parse(Json::parse(c.json), "Bad.json");
      ADD_FAILURE() << "expected an error";
    } catch (const ContentError& e) {
      EXPECT_THAT(e.what(), ::testing::StartsWith(c.error));
      // The file name is also kept apart from the text, so callers need not cut it out of the
      // message.
      EXPECT_EQ(e.File(), "Bad.json");
    }
  }
}

}  // namespace
}  // namespace dreeve::test
