// The scenario of scripts/play, twice on one data folder: the first launch goes through consent
// to gameplay, mines a tree, a rock and a bush into the backpack, restarts and quits; the second
// finds the consent given and the progress saved, the mined materials included.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>

#include "app/dreeve/Program.h"
#include "engine/core/Log.h"
#include "tests/support/TempFolder.h"

namespace dreeve::app {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class PlayScenarioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    options.content = std::string(DREEVE_SOURCE_DIR) + "/content";
    options.input = std::string(DREEVE_SOURCE_DIR) + "/scripts/play-input.json";
    options.data = (dir / "data").string();
    options.seconds = 45;  // as scripts/play runs it
  }

  std::string Launch() {
    std::ostringstream out, err;
    const int code = app::Run(options, out, err);
    EXPECT_EQ(code, 0) << err.str() << out.str();
    EXPECT_EQ(err.str(), "");
    return out.str();
  }

  nlohmann::json ReadJson(const std::string& name) const {
    std::ifstream in(std::filesystem::path(options.data) / name);
    EXPECT_TRUE(in.good()) << name << " was not written";
    return nlohmann::json::parse(in);
  }
  void WriteJson(const std::string& name, const nlohmann::json& json) const {
    std::ofstream(std::filesystem::path(options.data) / name) << json.dump(2);
  }
  static nlohmann::json& Record(nlohmann::json& save, const std::string& id) {
    for (auto& record : save["StateObjects"])
      if (record["Id"] == id) return record;
    ADD_FAILURE() << "no record " << id;
    static nlohmann::json none;
    return none;
  }

  /// The player's positions on the status lines, in order.
  static std::vector<std::string> PlayerPositions(const std::string& out) {
    std::vector<std::string> positions;
    const std::regex player(R"(player=\(([-0-9.,]+)\))");
    for (std::sregex_iterator it(out.begin(), out.end(), player), end; it != end; ++it) positions.push_back((*it)[1]);
    return positions;
  }

  dreeve::test::TempFolder dir{"dreeve-play-scenario"};
  ProgramOptions options;
};

TEST_F(PlayScenarioTest, TwoLaunchesKeepConsentProgressAndCountSessions) {
  const std::string first = Launch();
  EXPECT_THAT(first, HasSubstr("gameplay started"));
  EXPECT_THAT(first, HasSubstr("state=Gameplay"));
  EXPECT_THAT(first, HasSubstr("quit by script"));
  // Every scripted input found its target: the popup's accept button, the HUD, the joystick.
  EXPECT_THAT(first, Not(HasSubstr("input: ")));
  // The analytics summary: the scripted focus loss and return reach the attribution SDK as a
  // second session; the social SDK was told of the launch once; the back end is not configured.
  EXPECT_THAT(first, HasSubstr("dreeve: analytics AttributionModule initialised=true events=3 sdk: "
                               "SESSION_OPEN(session_index=1) SESSION_END(session_index=1) "
                               "SESSION_OPEN(session_index=2)\n"));
  EXPECT_THAT(first, HasSubstr("dreeve: analytics SocialModule initialised=true events=0 activations=1\n"));
  EXPECT_THAT(first, HasSubstr("dreeve: analytics StrovaAnalyticsModule initialised=false events=0 posts started=0 "
                               "answered=none failed=0\n"));
  const auto walked = PlayerPositions(first);
  ASSERT_GE(walked.size(), 3u);
  // The restart puts the player back where it started, so somewhere in between it stood elsewhere.
  EXPECT_NE(std::count(walked.begin(), walked.end(), walked.front()), static_cast<std::ptrdiff_t>(walked.size()))
      << "the joystick did not move the player";
  // Silent by default, and every play recorded: the level's start sound at both loads (the start
  // and the restart), the three scripted clicks, the hits on the resources and the pickups, all in
  // "Sounds" at -80 dB.
  EXPECT_THAT(first, HasSubstr("dreeve: sound LevelStart: 2 plays in Sounds at -80 dB\n"));
  EXPECT_THAT(first, HasSubstr("dreeve: sound ButtonClick: 3 plays in Sounds at -80 dB\n"));
  EXPECT_THAT(first, HasSubstr("dreeve: sound TreeHit: 24 plays in Sounds at -80 dB\n"));
  EXPECT_THAT(first, HasSubstr("dreeve: sound RockHit: 5 plays in Sounds at -80 dB\n"));
  EXPECT_THAT(first, HasSubstr("dreeve: sound BushHit: 3 plays in Sounds at -80 dB\n"));
  EXPECT_THAT(first, HasSubstr("dreeve: sound CollectMaterialsContainer: 13 plays in Sounds at -80 dB\n"));
  EXPECT_THAT(first, HasSubstr("dreeve: sounds: 50 plays, 0 loops held\n"));
  EXPECT_THAT(first, HasSubstr("dreeve: mixer AudioMixer: Master 0 dB, Master/Music -80 dB, Master/Sounds -80 dB\n"));
  EXPECT_THAT(first, HasSubstr("dreeve: audio source pool: 6 sources, 5 free\n"));

  // The mining: the tree, the strong tree beside it (each swing touches it, for no damage), the
  // rock and the bush emptied, the regrown tree mined again until the backpack is full (three
  // pieces stay on the ground), and the restart clicked while a piece of the rock jumps.
  EXPECT_TRUE(std::regex_search(first, std::regex("t=2s [^\n]* backpack=- space=0/20 pieces=0\n"))) << first;
  EXPECT_TRUE(std::regex_search(first, std::regex("t=10s [^\n]* backpack=Wood:6 space=6/20 pieces=[0-9]+\n")));
  EXPECT_TRUE(std::regex_search(first, std::regex("t=25s [^\n]* backpack=Fiber:3,Stone:4,Wood:6 space=17/20 ")));
  EXPECT_TRUE(std::regex_search(
      first, std::regex("t=30s [^\n]* plays=[0-9]+ loops=0 backpack=Fiber:3,Stone:4,Wood:9 space=20/20 pieces=3\n")));
  EXPECT_TRUE(std::regex_search(
      first,
      std::regex("t=41s frame=2460 [^\n]* plays=50 loops=0 backpack=Fiber:3,Stone:4,Wood:9 space=20/20 pieces=0\n")))
      << first;
  EXPECT_THAT(first,
              HasSubstr("dreeve: mining: 32 hits (12 with zero damage), 20 units dropped, 16 picked, 0 expired\n"));

  nlohmann::json save = ReadJson("MainSave.save");
  const int firstSessions = ReadJson("PlayerProfile.json")["SessionIndex"].get<int>();
  // Two per run, as the README says: one at the start, one when the script gives the focus back.
  EXPECT_EQ(firstSessions, 2);

  // The mined materials are saved; one tool fewer is what the second launch must hand back too.
  const nlohmann::json mined = nlohmann::json::array({{{"MaterialId", "Fiber"}, {"Amount", 3}},
                                                      {{"MaterialId", "Stone"}, {"Amount", 4}},
                                                      {{"MaterialId", "Wood"}, {"Amount", 9}}});
  EXPECT_EQ(Record(save, "Backpack")["Content"], mined);
  auto& tools = Record(save, "PlayerEquipment")["Tools"];
  ASSERT_GE(tools.size(), 2u);
  tools.erase(tools.begin());
  const nlohmann::json keptTools = tools;
  WriteJson("MainSave.save", save);

  const std::string second = Launch();
  EXPECT_THAT(second, HasSubstr("gameplay started"));
  // No popup this time: the scripted click on its accept button finds nothing to click.
  EXPECT_THAT(second, HasSubstr("PrivacyPolicyPopup/"));
  EXPECT_TRUE(
      std::regex_search(second, std::regex("input: click [^\\n]*PrivacyPolicyPopup[^\\n]*: no object at that path")))
      << second;

  // It starts with the mined materials; the backpack is full, so they are all it ends with.
  EXPECT_TRUE(std::regex_search(second, std::regex("t=2s [^\n]* backpack=Fiber:3,Stone:4,Wood:9 space=20/20 ")))
      << second;
  EXPECT_THAT(second, HasSubstr(" 0 picked, "));
  nlohmann::json resaved = ReadJson("MainSave.save");
  EXPECT_EQ(Record(resaved, "Backpack")["Content"], mined);
  EXPECT_EQ(Record(resaved, "PlayerEquipment")["Tools"], keptTools);
  EXPECT_EQ(ReadJson("PlayerProfile.json")["SessionIndex"].get<int>(), 2 * firstSessions)
      << "the second launch counts the same sessions as the first, on top of them";
}

}  // namespace
}  // namespace dreeve::app
