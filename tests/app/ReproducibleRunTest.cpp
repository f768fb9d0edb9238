// The playthrough of scripts/play repeats: two runs with one seed, each on a fresh data folder,
// print the same status lines, write the same state trace and leave the same saved files, apart
// from what is made new on purpose each run (ids from new GUIDs, wall-clock times), which
// `kMasks` names in one place. Another seed takes another course; a run too short for the
// playthrough fails `--expect-all`, naming what it missed; a trace that cannot be written stops
// the run before it starts. A playthrough costs seconds to tens of seconds under the sanitizers,
// so only the comparison plays it whole, twice.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/dreeve/Program.h"
#include "engine/core/Log.h"
#include "tests/support/TempFolder.h"

namespace dreeve::app {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

/// What two runs of the same input may differ in, and why; applied to the printed output, to
/// every string in the saved files and to the values of the named fields.
struct Masks {
  /// Text patterns and what each becomes.
  std::vector<std::pair<std::regex, std::string>> patterns{
      // The wall-clock time of the run and of its start-up.
      {std::regex(R"(simulated s\) in [0-9]+ ms)"), "simulated s) in <ms> ms"},
      {std::regex(R"(\([0-9]+ ms after the run began\))"), "(<ms> ms after the run began)"},
      // Ids made from new GUIDs (chests, the analytics user id), wherever they appear.
      {std::regex(R"([0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12})"), "<guid>"},
  };
  /// Saved fields, by name, that hold wall-clock stamps: the profile's first launch.
  std::vector<std::string> wallClockFields{"RegisterDate"};

  std::string Text(std::string text) const {
    for (const auto& [pattern, replacement] : patterns) text = std::regex_replace(text, pattern, replacement);
    return text;
  }

  nlohmann::json Json(const nlohmann::json& value) const {
    if (value.is_string()) {
      // A record may keep a nested document as text; its fields are masked like any others.
      const std::string& text = value.get_ref<const std::string&>();
      if (!text.empty() && (text.front() == '{' || text.front() == '[')) {
        nlohmann::json nested = nlohmann::json::parse(text, nullptr, false);
        if (!nested.is_discarded()) return Json(nested);
      }
      return Text(text);
    }
    if (value.is_array()) {
      nlohmann::json masked = nlohmann::json::array();
      for (const auto& item : value) masked.push_back(Json(item));
      return masked;
    }
    if (value.is_object()) {
      nlohmann::json masked = nlohmann::json::object();
      for (const auto& [key, item] : value.items()) {
        const bool stamp = std::find(wallClockFields.begin(), wallClockFields.end(), key) != wallClockFields.end();
        masked[Text(key)] = stamp ? nlohmann::json("<wall clock>") : Json(item);
      }
      return masked;
    }
    return value;
  }
};

const Masks kMasks;

struct Played {
  int code = -1;
  std::string out, err, trace;
  /// Every file the run left in its data folder, by name: parsed and masked when it is JSON, else
  /// its masked text.
  std::map<std::string, nlohmann::json> saved;
};

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::map<std::string, nlohmann::json> ReadSaved(const std::filesystem::path& folder) {
  std::map<std::string, nlohmann::json> saved;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const std::string text = ReadText(entry.path());
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    saved[std::filesystem::relative(entry.path(), folder).string()] =
        parsed.is_discarded() ? nlohmann::json(kMasks.Text(text)) : kMasks.Json(parsed);
  }
  return saved;
}

ProgramOptions PlaythroughOptions(const dreeve::test::TempFolder& dir) {
  ProgramOptions options;
  options.content = std::string(DREEVE_SOURCE_DIR) + "/content";
  options.input = std::string(DREEVE_SOURCE_DIR) + "/scripts/play-input.json";
  options.data = (dir / "data").string();
  options.trace = (dir / "trace.txt").string();
  options.seconds = 80;  // as scripts/play runs it
  return options;
}

Played Play(const ProgramOptions& options) {
  Played played;
  std::ostringstream out, err;
  played.code = app::Run(options, out, err);
  played.out = out.str();
  played.err = err.str();
  played.trace = ReadText(options.trace);
  if (std::filesystem::exists(options.data)) played.saved = ReadSaved(options.data);
  return played;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

/// The first line where two texts part, as "line N:\n  <a>\n  <b>", or "" when they are equal.
std::string FirstDifference(const std::string& a, const std::string& b) {
  const auto left = Lines(a), right = Lines(b);
  for (std::size_t i = 0; i < std::max(left.size(), right.size()); ++i) {
    const std::string l = i < left.size() ? left[i] : "<end>";
    const std::string r = i < right.size() ? right[i] : "<end>";
    if (l != r) return "line " + std::to_string(i + 1) + ":\n  " + l + "\n  " + r;
  }
  return "";
}

TEST(ReproducibleRunTest, OneSeedGivesTheSameLinesTraceAndSaves) {
  Log::SetConsoleEnabled(false);
  const dreeve::test::TempFolder firstDir("dreeve-repro-first"), secondDir("dreeve-repro-second");
  // Expecting every mechanic, as scripts/play does: the runs compared are whole playthroughs.
  ProgramOptions firstOptions = PlaythroughOptions(firstDir), secondOptions = PlaythroughOptions(secondDir);
  firstOptions.expectAll = secondOptions.expectAll = true;
  const Played first = Play(firstOptions);
  const Played second = Play(secondOptions);
  ASSERT_EQ(first.code, 0) << first.err;
  ASSERT_EQ(second.code, 0) << second.err;
  EXPECT_THAT(first.out, HasSubstr("quit by script"));
  // One trace line per simulated second up to the quit.
  const auto traced = Lines(first.trace);
  ASSERT_GE(traced.size(), 60u) << first.trace;
  EXPECT_TRUE(std::regex_match(traced.front(), std::regex("t=1 frame=60 hash=[0-9a-f]{16} transforms=[0-9a-f]{16} "
                                                          "hp=[0-9a-f]{16} backpack=[0-9a-f]{16} "
                                                          "tiles=[0-9a-f]{16} objects=[0-9]+")))
      << traced.front();

  EXPECT_EQ(FirstDifference(first.trace, second.trace), "") << "the traces part";
  EXPECT_EQ(FirstDifference(kMasks.Text(first.out), kMasks.Text(second.out)), "") << "the printed lines part";
  // The masks hide only what is new each run: the chest's id is in the output, masked.
  EXPECT_THAT(kMasks.Text(first.out), HasSubstr("opened Chest_<guid>"));

  ASSERT_TRUE(first.saved.contains("PlayerProfile.json"));
  EXPECT_EQ(first.saved.at("PlayerProfile.json")["RegisterDate"], "<wall clock>");
  EXPECT_EQ(first.saved.at("PlayerProfile.json")["UserId"], "<guid>");
  std::vector<std::string> names, otherNames;
  for (const auto& [name, content] : first.saved) names.push_back(name);
  for (const auto& [name, content] : second.saved) otherNames.push_back(name);
  EXPECT_EQ(names, otherNames) << "the runs saved other files";
  for (const auto& [name, content] : first.saved) {
    const auto other = second.saved.find(name);
    if (other == second.saved.end()) continue;
    EXPECT_EQ(FirstDifference(content.dump(2), other->second.dump(2)), "") << name << " differs";
  }
}

TEST(SeedTest, AnotherSeedTakesAnotherCourse) {
  Log::SetConsoleEnabled(false);
  // 20 s take in the mining's scattered pieces, at a fraction of the whole playthrough's cost.
  std::vector<std::string> traces;
  for (const std::uint32_t seed : {1u, 7u}) {
    const dreeve::test::TempFolder dir("dreeve-repro-seed");
    ProgramOptions options = PlaythroughOptions(dir);
    options.seed = seed;
    options.seconds = 20;
    const Played played = Play(options);
    ASSERT_EQ(played.code, 0) << played.err;
    ASSERT_EQ(Lines(played.trace).size(), 20u);
    traces.push_back(played.trace);
  }
  EXPECT_NE(FirstDifference(traces[0], traces[1]), "") << "seed 7 traced as seed 1 did";
}

TEST(ExpectAllTest, AShortRunFailsNamingWhatItMissed) {
  Log::SetConsoleEnabled(false);
  const dreeve::test::TempFolder dir("dreeve-expect-all");
  ProgramOptions options = PlaythroughOptions(dir);
  options.trace.clear();
  options.seconds = 2;
  options.expectAll = true;
  std::ostringstream out, err;
  EXPECT_EQ(app::Run(options, out, err), kExitNotReached);
  EXPECT_THAT(err.str(), HasSubstr("not every mechanic was reached"));
  EXPECT_THAT(err.str(), HasSubstr("mined"));
  EXPECT_THAT(err.str(), HasSubstr("hits taken"));
  EXPECT_THAT(out.str(), HasSubstr("dreeve: not reached mined: 0\n"));
  EXPECT_THAT(out.str(), HasSubstr("dreeve: not reached enemies killed: 0\n"));
  // The level's start sound plays at once: reached, and not named.
  EXPECT_TRUE(std::regex_search(out.str(), std::regex("dreeve: reached sounds played: [1-9][0-9]*\n"))) << out.str();
  EXPECT_THAT(err.str(), Not(HasSubstr("sounds played")));
}

TEST(TraceFileTest, AnUnwritableTraceStopsTheRunNamingThePath) {
  Log::SetConsoleEnabled(false);
  const dreeve::test::TempFolder dir("dreeve-trace-file");
  std::filesystem::create_directories(dir / "a-folder");
  for (const std::filesystem::path& path : {dir / "no-such-folder" / "trace.txt", dir / "a-folder"}) {
    ProgramOptions options;
    options.content = std::string(DREEVE_SOURCE_DIR) + "/content";
    options.data = (dir / "data").string();
    options.trace = path.string();
    options.frames = 1;
    std::ostringstream out, err;
    EXPECT_EQ(app::Run(options, out, err), 1) << path;
    EXPECT_THAT(err.str(), HasSubstr("cannot write the trace file " + path.string())) << err.str();
    EXPECT_EQ(out.str(), "") << "the run went ahead";
  }
}

TEST(TraceFileTest, ATraceThatCannotBeWrittenToTheEndFailsTheRun) {
  Log::SetConsoleEnabled(false);
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  const dreeve::test::TempFolder dir("dreeve-trace-full");
  ProgramOptions options;
  options.content = std::string(DREEVE_SOURCE_DIR) + "/content";
  options.data = (dir / "data").string();
  options.trace = "/dev/full";  // opens, and every write fails
  options.seconds = 1;
  std::ostringstream out, err;
  EXPECT_EQ(app::Run(options, out, err), 1);
  EXPECT_THAT(err.str(), HasSubstr("could not write the whole trace file /dev/full"));
}

}  // namespace
}  // namespace dreeve::app
