// The scenario of scripts/play, twice on one data folder: the first launch goes through consent
// to gameplay, mines a tree, a rock and a bush into the backpack, fights by the enemies' spawner,
// restarts, pays the building's two carcass stages from the backpack until it stands as a market,
// restarts again, digs the Chest site, opens its chest and picks up its coins, digs the Materials
// site and quits; the second finds the consent given and the progress saved, what was left of the
// mined materials and the coins included, and the building at its first stage again (its
// progress is not saved). The fight itself is CombatPlayTest's.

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
    options.seconds = 60;  // as scripts/play runs it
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
  // Silent by default, and every play recorded: the level's start sound at each of the three loads
  // (the start and the two restarts), the six scripted clicks, the hits on the resources and the
  // dig sites, the pickups and the paying, the fight's shots and blasts and the enemies' idle
  // loops (those of the last level's enemies still live at the quit), all in "Sounds" at -80 dB.
  EXPECT_THAT(first, HasSubstr("dreeve: sound LevelStart: 3 plays in Sounds at -80 dB\n"));
  EXPECT_THAT(first, HasSubstr("dreeve: sound ButtonClick: 6 plays in Sounds at -80 dB\n"));
  EXPECT_THAT(first, HasSubstr("dreeve: sound TreeHit: 24 plays in Sounds at -80 dB\n"));
  EXPECT_THAT(first, HasSubstr("dreeve: sound RockHit: 5 plays in Sounds at -80 dB\n"));
  EXPECT_THAT(first, HasSubstr("dreeve: sound BushHit: 3 plays in Sounds at -80 dB\n"));
  EXPECT_THAT(first, HasSubstr("dreeve: sound CollectMaterialsContainer: 23 plays in Sounds at -80 dB\n"));
  EXPECT_THAT(first, HasSubstr("dreeve: sound MaterialOut: 8 plays in Sounds at -80 dB\n"));
  EXPECT_THAT(first, HasSubstr("dreeve: sound MaterialIn: 8 plays in Sounds at -80 dB\n"));
  EXPECT_THAT(first, HasSubstr("dreeve: sound TreasureDig: 10 plays in Sounds at -80 dB\n"));
  EXPECT_THAT(first, HasSubstr("dreeve: sound ChestOpen: 1 play in Sounds at -80 dB\n"));
  EXPECT_THAT(first, HasSubstr("dreeve: sound EnemyIdleLoop: 21 plays in Sounds at -80 dB\n"));
  EXPECT_THAT(first, HasSubstr("dreeve: sounds: 212 plays, 7 loops held\n"));
  EXPECT_THAT(first, HasSubstr("dreeve: mixer AudioMixer: Master 0 dB, Master/Music -80 dB, Master/Sounds -80 dB\n"));
  EXPECT_THAT(first, HasSubstr("dreeve: audio source pool: 15 sources, 7 free\n"));

  // The mining: the tree, the strong tree beside it (each swing touches it, for no damage), the
  // rock and the bush emptied, the regrown tree mined again until the backpack is full (three
  // pieces stay on the ground), then the regrown rock until the player walks off to the fight
  // (its fourth piece stays behind); the restart clears the pieces. The enemies wander far enough
  // away that neither they nor the player's gun disturb the mining.
  EXPECT_TRUE(std::regex_search(first, std::regex("t=2s [^\n]* backpack=- space=0/20 pieces=0 "))) << first;
  EXPECT_TRUE(std::regex_search(first, std::regex("t=10s [^\n]* backpack=Wood:6 space=6/20 pieces=[0-9]+ ")));
  EXPECT_TRUE(std::regex_search(first, std::regex("t=24s [^\n]* backpack=Fiber:3,Stone:4,Wood:6 space=17/20 ")));
  EXPECT_TRUE(std::regex_search(
      first, std::regex("t=30s [^\n]* plays=[0-9]+ loops=8 backpack=Fiber:3,Stone:4,Wood:9 space=20/20 pieces=3 ")));
  EXPECT_TRUE(
      std::regex_search(first, std::regex("t=33s [^\n]* backpack=Fiber:3,Stone:4,Wood:9 space=20/20 pieces=4 ")));
  // The fight's level is gone with the restart: one enemy of the new level so far, no dead.
  EXPECT_TRUE(std::regex_search(first, std::regex("t=40s frame=2400 [^\n]* plays=132 loops=1 "
                                                  "backpack=Fiber:3,Stone:4,Wood:9 space=20/20 pieces=0 [^\n]* "
                                                  "enemies=1 dead=0 ")))
      << first;
  EXPECT_THAT(first,
              HasSubstr("dreeve: mining: 32 hits (12 with zero damage), 38 units dropped, 26 picked, 0 expired\n"));
  EXPECT_TRUE(
      std::regex_search(first, std::regex("dreeve: treasure: dug Treasure/ChestSite_1 \\(Chest\\), "
                                          "Treasure/MaterialsSite_1 \\(Materials\\); opened "
                                          "Chest_[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\n")))
      << first;
  // The chest was opened before the saving pause, so the level's file keeps no chest.
  nlohmann::json level = ReadJson("Level_TestScene_Creative.save");
  EXPECT_EQ(Record(level, "ChestSpawner")["Chests"], nlohmann::json::array());

  // The building: its first carcass asks {Wood 5, Stone 2} until the player stands in its zone;
  // the label counts down as the pieces land (committed runs ahead of arrived), the stage
  // advances to the second carcass ({Wood 3, Fiber 2, Stone 1}), paid from its own zone, and then
  // to the market, which asks nothing. The backpack drops by both prices.
  EXPECT_TRUE(std::regex_search(
      first, std::regex("t=41s [^\n]* backpack=Fiber:3,Stone:4,Wood:9 space=20/20 pieces=0 stage=0 label=5,2 "
                        "committed=- arrived=- chests=0 ")))
      << first;
  EXPECT_TRUE(std::regex_search(
      first, std::regex("t=43s [^\n]* stage=0 label=4,1 committed=Wood:3,Stone:2 arrived=Wood:1,Stone:1 chests=0 ")));
  EXPECT_TRUE(std::regex_search(
      first, std::regex("t=44s [^\n]* backpack=Fiber:3,Stone:2,Wood:4 space=11/20 pieces=0 stage=1 label=3,2,1 "
                        "committed=- arrived=- chests=0 ")));
  EXPECT_TRUE(std::regex_search(
      first,
      std::regex(
          "t=46s [^\n]* stage=1 label=1 committed=Wood:3,Fiber:2,Stone:1 arrived=Wood:2,Fiber:2,Stone:1 chests=0 ")));
  EXPECT_TRUE(std::regex_search(
      first, std::regex("t=47s frame=2820 [^\n]* plays=167 loops=4 backpack=Fiber:1,Stone:1,Wood:1 space=4/20 "
                        "pieces=0 stage=2 label=- committed=- arrived=- chests=0 ")))
      << first;
  EXPECT_THAT(first, HasSubstr("dreeve: buildings: 12 firings, 13 units paid, 2 stage advances\n"));

  // The digging after the second restart: the Chest site's chest lies in the spawner's table until
  // the player walks into it; its coins (taking no room) and the Materials site's pieces go into
  // the backpack the building emptied, and the house is at its first stage again.
  EXPECT_TRUE(std::regex_search(first, std::regex("t=51s [^\n]* stage=0 label=5,2 committed=- arrived=- chests=1 ")))
      << first;
  EXPECT_TRUE(std::regex_search(
      first, std::regex("t=59s frame=3540 [^\n]* plays=211 loops=6 backpack=Coin:7,Fiber:4,Stone:1,Wood:1 space=7/20 "
                        "pieces=4 stage=0 label=5,2 committed=- arrived=- chests=0 ")))
      << first;

  nlohmann::json save = ReadJson("MainSave.save");
  const int firstSessions = ReadJson("PlayerProfile.json")["SessionIndex"].get<int>();
  // Two per run, as the README says: one at the start, one when the script gives the focus back.
  EXPECT_EQ(firstSessions, 2);

  // What the building left of the mined materials is saved, with the chest's and the extra drops'
  // coins and what the Materials site gave; one tool fewer is what the second launch must hand
  // back too.
  const nlohmann::json left = nlohmann::json::array({{{"MaterialId", "Coin"}, {"Amount", 7}},
                                                     {{"MaterialId", "Fiber"}, {"Amount", 4}},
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
  EXPECT_TRUE(std::regex_search(second, std::regex("t=2s [^\n]* backpack=Coin:7,Fiber:4,Stone:1,Wood:1 space=7/20 "
                                                   "pieces=0 stage=0 label=5,2 committed=- arrived=- chests=0 ")))
      << second;
  // Without the axe (taken out of the save) it mines no wood: it pays the stone and its one wood
  // into the first stage, which then still lacks four wood, and keeps the rest.
  EXPECT_TRUE(std::regex_search(second, std::regex("t=47s [^\n]* backpack=Coin:9,Fiber:5,Stone:3 space=11/20 pieces=0 "
                                                   "stage=0 label=4 committed=Wood:1,Stone:2 arrived=Wood:1,Stone:2 "
                                                   "chests=0 ")))
      << second;
  EXPECT_THAT(second, HasSubstr("dreeve: buildings: 9 firings, 3 units paid, 0 stage advances\n"));
  // The sites and the chest are there again (their progress is the level's): more coins and fiber.
  // Without the axe the mining leaves the tree be, and the cone finds the Chest site on the way, so
  // the first level's site is dug too; its chest goes with the fight's restart, unopened.
  EXPECT_TRUE(std::regex_search(second, std::regex("dreeve: treasure: dug Treasure/ChestSite_1 \\(Chest\\), "
                                                   "Treasure/ChestSite_1 \\(Chest\\), Treasure/MaterialsSite_1 "
                                                   "\\(Materials\\); opened Chest_[0-9a-f-]+\n")))
      << second;
  nlohmann::json resaved = ReadJson("MainSave.save");
  EXPECT_EQ(Record(resaved, "Backpack")["Content"], nlohmann::json::array({{{"MaterialId", "Coin"}, {"Amount", 18}},
                                                                           {{"MaterialId", "Fiber"}, {"Amount", 7}},
                                                                           {{"MaterialId", "Stone"}, {"Amount", 3}}}));
  EXPECT_EQ(Record(resaved, "PlayerEquipment")["Tools"], keptTools);
  EXPECT_EQ(ReadJson("PlayerProfile.json")["SessionIndex"].get<int>(), 2 * firstSessions)
      << "the second launch counts the same sessions as the first, on top of them";
}

}  // namespace
}  // namespace dreeve::app
