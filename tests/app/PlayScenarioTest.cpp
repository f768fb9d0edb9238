// The scenario of scripts/play, twice on one data folder: the first launch goes through consent
// to gameplay, mines a tree, a rock and a bush into the backpack, restarts, pays the building's two
// carcass stages from the backpack until it stands as a market, and quits; the second finds the
// consent given and the progress saved, what was left of the mined materials included, and the
// building at its first stage again (its progress is not saved).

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
  EXPECT_THAT(first, HasSubstr("dreeve: sound MaterialOut: 8 plays in Sounds at -80 dB\n"));
  EXPECT_THAT(first, HasSubstr("dreeve: sound MaterialIn: 8 plays in Sounds at -80 dB\n"));
  EXPECT_THAT(first, HasSubstr("dreeve: sounds: 66 plays, 0 loops held\n"));
  EXPECT_THAT(first, HasSubstr("dreeve: mixer AudioMixer: Master 0 dB, Master/Music -80 dB, Master/Sounds -80 dB\n"));
  EXPECT_THAT(first, HasSubstr("dreeve: audio source pool: 6 sources, 5 free\n"));

  // The mining: the tree, the strong tree beside it (each swing touches it, for no damage), the
  // rock and the bush emptied, the regrown tree mined again until the backpack is full (three
  // pieces stay on the ground), and the restart clicked while a piece of the rock jumps.
  EXPECT_TRUE(std::regex_search(first, std::regex("t=2s [^\n]* backpack=- space=0/20 pieces=0 "))) << first;
  EXPECT_TRUE(std::regex_search(first, std::regex("t=10s [^\n]* backpack=Wood:6 space=6/20 pieces=[0-9]+ ")));
  EXPECT_TRUE(std::regex_search(first, std::regex("t=25s [^\n]* backpack=Fiber:3,Stone:4,Wood:6 space=17/20 ")));
  EXPECT_TRUE(std::regex_search(
      first, std::regex("t=30s [^\n]* plays=[0-9]+ loops=0 backpack=Fiber:3,Stone:4,Wood:9 space=20/20 pieces=3 ")));
  EXPECT_THAT(first,
              HasSubstr("dreeve: mining: 32 hits (12 with zero damage), 20 units dropped, 16 picked, 0 expired\n"));

  // The building: its first carcass asks {Wood 5, Stone 2} until the player stands in its zone;
  // the label counts down as the pieces land (committed runs ahead of arrived), the stage
  // advances to the second carcass ({Wood 3, Fiber 2, Stone 1}), paid from its own zone, and then
  // to the market, which asks nothing. The backpack drops by both prices.
  EXPECT_TRUE(std::regex_search(
      first, std::regex("t=34s [^\n]* backpack=Fiber:3,Stone:4,Wood:9 space=20/20 pieces=0 stage=0 label=5,2 "
                        "committed=- arrived=-\n")))
      << first;
  EXPECT_TRUE(std::regex_search(
      first, std::regex("t=36s [^\n]* stage=0 label=3 committed=Wood:4,Stone:2 arrived=Wood:2,Stone:2\n")));
  EXPECT_TRUE(std::regex_search(
      first, std::regex("t=37s [^\n]* backpack=Fiber:3,Stone:2,Wood:4 space=11/20 pieces=0 stage=1 label=3,2,1 "
                        "committed=- arrived=-\n")));
  EXPECT_TRUE(std::regex_search(
      first, std::regex("t=38s [^\n]* stage=1 label=3,2,1 committed=Wood:1,Fiber:1,Stone:1 arrived=-\n")));
  EXPECT_TRUE(std::regex_search(
      first, std::regex("t=44s frame=2640 [^\n]* plays=66 loops=0 backpack=Fiber:1,Stone:1,Wood:1 space=4/20 "
                        "pieces=0 stage=2 label=- committed=- arrived=-\n")))
      << first;
  EXPECT_THAT(first, HasSubstr("dreeve: buildings: 12 firings, 13 units paid, 2 stage advances\n"));

  nlohmann::json save = ReadJson("MainSave.save");
  const int firstSessions = ReadJson("PlayerProfile.json")["SessionIndex"].get<int>();
  // Two per run, as the README says: one at the start, one when the script gives the focus back.
  EXPECT_EQ(firstSessions, 2);

  // What the building left of the mined materials is saved; one tool fewer is what the second
  // launch must hand back too.
  const nlohmann::json left = nlohmann::json::array({{{"MaterialId", "Fiber"}, {"Amount", 1}},
                                                     {{"MaterialId", "Stone"}, {"Amount", 1}},
                                                     {{"MaterialId", "Wood"}, {"Amount", 1}}});
  EXPECT_EQ(Record(save, "Backpack")["Content"], left);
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

  // It starts with what was left, and the building at its first stage again, as built.
  EXPECT_TRUE(std::regex_search(second, std::regex("t=2s [^\n]* backpack=Fiber:1,Stone:1,Wood:1 space=4/20 pieces=0 "
                                                   "stage=0 label=5,2 committed=- arrived=-\n")))
      << second;
  // Without the axe (taken out of the save) it mines no wood: it pays the stone and its one wood
  // into the first stage, which then still lacks four wood, and keeps the rest.
  EXPECT_TRUE(
      std::regex_search(second, std::regex("t=44s [^\n]* backpack=Fiber:4,Stone:3 space=10/20 pieces=0 stage=0 label=4 "
                                           "committed=Wood:1,Stone:2 arrived=Wood:1,Stone:2\n")))
      << second;
  EXPECT_THAT(second, HasSubstr("dreeve: buildings: 9 firings, 3 units paid, 0 stage advances\n"));
  nlohmann::json resaved = ReadJson("MainSave.save");
  EXPECT_EQ(Record(resaved, "Backpack")["Content"], nlohmann::json::array({{{"MaterialId", "Fiber"}, {"Amount", 4}},
                                                                           {{"MaterialId", "Stone"}, {"Amount", 3}}}));
  EXPECT_EQ(Record(resaved, "PlayerEquipment")["Tools"], keptTools);
  EXPECT_EQ(ReadJson("PlayerProfile.json")["SessionIndex"].get<int>(), 2 * firstSessions)
      << "the second launch counts the same sessions as the first, on top of them";
}

}  // namespace
}  // namespace dreeve::app
