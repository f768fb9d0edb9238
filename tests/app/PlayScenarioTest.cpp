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
    options.seconds = 65;  // as scripts/play runs it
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
  EXPECT_THAT(first, HasSubstr("dreeve: sound TreeHit: 30 plays in Sounds at -80 dB\n"));
  EXPECT_THAT(first, HasSubstr("dreeve: sound RockHit: 5 plays in Sounds at -80 dB\n"));
  EXPECT_THAT(first, HasSubstr("dreeve: sound BushHit: 3 plays in Sounds at -80 dB\n"));
  EXPECT_THAT(first, HasSubstr("dreeve: sound CollectMaterialsContainer: 26 plays in Sounds at -80 dB\n"));
  EXPECT_THAT(first, HasSubstr("dreeve: sound MaterialOut: 9 plays in Sounds at -80 dB\n"));
  EXPECT_THAT(first, HasSubstr("dreeve: sound MaterialIn: 9 plays in Sounds at -80 dB\n"));
  EXPECT_THAT(first, HasSubstr("dreeve: sound TreasureDig: 12 plays in Sounds at -80 dB\n"));
  EXPECT_THAT(first, HasSubstr("dreeve: sound ChestOpen: 1 play in Sounds at -80 dB\n"));
  EXPECT_THAT(first, HasSubstr("dreeve: sound EnemyIdleLoop: 23 plays in Sounds at -80 dB\n"));
  EXPECT_THAT(first, HasSubstr("dreeve: sounds: 237 plays, 7 loops held\n"));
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
  EXPECT_TRUE(std::regex_search(first, std::regex("t=40s frame=2400 [^\n]* plays=142 loops=1 "
                                                  "backpack=Fiber:3,Stone:4,Wood:9 space=20/20 pieces=0 [^\n]* "
                                                  "enemies=1 dead=0 ")))
      << first;
  EXPECT_THAT(first,
              HasSubstr("dreeve: mining: 38 hits (12 with zero damage), 46 units dropped, 31 picked, 0 expired\n"));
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
  EXPECT_TRUE(std::regex_search(first, std::regex("t=46s frame=2760 [^\n]* backpack=Fiber:1,Stone:1,Wood:1 space=4/20 "
                                                  "pieces=0 stage=1 label=1 ")))
      << first;
  EXPECT_THAT(first, HasSubstr("dreeve: buildings: 12 firings, 14 units paid, 2 stage advances\n"));

  // The tiles: 25 open round the start and the ring tile the way to the fight crosses, 19 closed
  // in the ring round them, the 4 corners locked behind the two ring tiles beside them. Standing in the zone of the
  // closed tile south of the building pays its one wood; it opens (its tree grows in right in front of the player, its
  // clouds and sound play) and the player empties the tree with six hits before the script quits
  // (most of its units lie round it, beyond the pickup's reach) before the restart that goes on to
  // the treasure.
  EXPECT_TRUE(std::regex_search(first, std::regex("t=2s [^\n]* tiles=26/19/4 ")));
  EXPECT_TRUE(std::regex_search(
      first, std::regex("t=47s frame=2820 [^\n]* plays=170 loops=4 backpack=Fiber:1,Stone:1 space=3/20 "
                        "pieces=0 stage=2 label=- committed=- arrived=- chests=0 [^\n]* tiles=27/18/4 ")))
      << first;
  EXPECT_TRUE(std::regex_search(
      first, std::regex("t=51s frame=3060 [^\n]* backpack=Fiber:1,Stone:1,Wood:3 space=6/20 pieces=3 stage=2 "
                        "[^\n]* tiles=27/18/4 ")))
      << first;
  EXPECT_THAT(first, HasSubstr("dreeve: tiles: 1 opened: Tile_4\n"));
  // Nothing saves a tile map: the level file holds the chest spawner's record alone, and no file
  // holds a record of a map.
  nlohmann::json levelFile = ReadJson("Level_TestScene_Creative.save");
  ASSERT_EQ(levelFile["StateObjects"].size(), 1u) << levelFile.dump();
  EXPECT_EQ(levelFile["StateObjects"][0]["Id"], "ChestSpawner");
  for (const auto& file : std::filesystem::directory_iterator(options.data)) {
    std::ifstream in(file.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_THAT(text, Not(HasSubstr("TileMapState"))) << file.path();
  }

  // The digging after the second restart: the Chest site's chest lies in the spawner's table until
  // the player walks into it; its coins (taking no room) and the Materials site's pieces go into
  // the backpack the building emptied, and the house is at its first stage again.
  EXPECT_TRUE(std::regex_search(first, std::regex("t=56s [^\n]* stage=0 label=5,2 committed=- arrived=- chests=1 ")))
      << first;
  EXPECT_TRUE(std::regex_search(
      first, std::regex("t=63s frame=3780 [^\n]* plays=235 loops=6 backpack=Coin:8,Fiber:3,Stone:1,Wood:3 space=8/20 "
                        "pieces=6 stage=0 label=5,2 committed=- arrived=- chests=0 ")))
      << first;

  // The overhead UI and the camera: the player's bar stays hidden at full health while it mines,
  // shows when the enemies hit it in the fight and is gone with the restart's fresh player; the
  // camera follows the player from the first status line of gameplay, in every loaded level; the
  // picked materials float hints (the displayer listens once, however often the level injects it)
  // and after the restart, which picks nothing until the tile's tree, none fly; the marker on the
  // path north blinks once for the first pass, though the player stays in its sensor for several
  // frames, and the restarted level's marker not before the player passes it.
  EXPECT_TRUE(std::regex_search(first, std::regex("t=1s [^\n]* bar=- fill=- hints=0 camera=- blinks=0[ \n]"))) << first;
  for (int t = 2; t <= 34; ++t)
    EXPECT_TRUE(std::regex_search(
        first, std::regex("t=" + std::to_string(t) + "s [^\n]* bar=off fill=1.00 hints=[0-9]+ camera=Player ")))
        << "at " << t << " s";
  EXPECT_TRUE(std::regex_search(first, std::regex("t=3s [^\n]* hints=0 camera=Player blinks=0[ \n]")));
  EXPECT_TRUE(std::regex_search(first, std::regex("t=4s [^\n]* hints=0 camera=Player blinks=1[ \n]")));
  EXPECT_TRUE(std::regex_search(first, std::regex("t=10s [^\n]* hints=[1-9][0-9]* camera=Player ")));
  EXPECT_TRUE(std::regex_search(first, std::regex("t=37s [^\n]* hp=88 [^\n]* bar=shown fill=0.88 ")));
  for (int t = 40; t <= 46; ++t)
    EXPECT_TRUE(std::regex_search(
        first, std::regex("t=" + std::to_string(t) + "s [^\n]* bar=off fill=1.00 hints=0 camera=Player blinks=0[ \n]")))
        << "at " << t << " s";
  EXPECT_TRUE(std::regex_search(first, std::regex("t=47s [^\n]* hints=[1-9][0-9]* camera=Player blinks=0[ \n]")));
  // The building's price panel shows what its storage lacks, with the materials' icons, counting
  // down with the label as the pieces land; the market asks nothing and has no panel.
  EXPECT_TRUE(std::regex_search(first, std::regex("t=2s [^\n]* panel=Wood:5,Stone:2[ \n]")));
  EXPECT_TRUE(std::regex_search(first, std::regex("t=45s [^\n]* panel=Wood:3,Fiber:2,Stone:1[ \n]")));
  EXPECT_TRUE(std::regex_search(first, std::regex("t=46s [^\n]* panel=Wood:1[ \n]")));
  EXPECT_TRUE(std::regex_search(first, std::regex("t=47s [^\n]* stage=2 [^\n]* panel=-[ \n]")));

  nlohmann::json save = ReadJson("MainSave.save");
  const int firstSessions = ReadJson("PlayerProfile.json")["SessionIndex"].get<int>();
  // Two per run, as the README says: one at the start, one when the script gives the focus back.
  EXPECT_EQ(firstSessions, 2);

  // What the building left of the mined materials is saved, with the chest's and the extra drops'
  // coins and what the Materials site gave; one tool fewer is what the second launch must hand
  // back too.
  const nlohmann::json left = nlohmann::json::array({{{"MaterialId", "Coin"}, {"Amount", 8}},
                                                     {{"MaterialId", "Fiber"}, {"Amount", 3}},
                                                     {{"MaterialId", "Stone"}, {"Amount", 2}},
                                                     {{"MaterialId", "Wood"}, {"Amount", 4}}});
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
  EXPECT_TRUE(std::regex_search(second, std::regex("t=2s [^\n]* backpack=Coin:8,Fiber:3,Stone:2,Wood:4 space=11/20 "
                                                   "pieces=0 stage=0 label=5,2 committed=- arrived=- chests=0 ")))
      << second;
  // Without the axe (taken out of the save) it mines no wood: it pays the stone and its four wood
  // into the first stage, which then still lacks one wood, and keeps the rest; the tile south of
  // the house asks a wood the backpack no longer has, so it stays closed.
  EXPECT_TRUE(std::regex_search(second, std::regex("t=47s [^\n]* backpack=Coin:8,Fiber:4,Stone:4 space=12/20 pieces=0 "
                                                   "stage=0 label=1 committed=Wood:4,Stone:2 arrived=Wood:4,Stone:2 "
                                                   "chests=0 ")))
      << second;
  EXPECT_THAT(second, HasSubstr("dreeve: buildings: 42 firings, 6 units paid, 0 stage advances\n"));
  EXPECT_THAT(second, HasSubstr("dreeve: tiles: 0 opened\n"));
  // The sites and the chest are there again (their progress is the level's): more coins and fiber.
  EXPECT_TRUE(
      std::regex_search(second, std::regex("dreeve: treasure: dug Treasure/ChestSite_1 \\(Chest\\), "
                                           "Treasure/MaterialsSite_1 \\(Materials\\); opened Chest_[0-9a-f-]+\n")))
      << second;
  nlohmann::json resaved = ReadJson("MainSave.save");
  EXPECT_EQ(Record(resaved, "Backpack")["Content"], nlohmann::json::array({{{"MaterialId", "Coin"}, {"Amount", 17}},
                                                                           {{"MaterialId", "Fiber"}, {"Amount", 6}},
                                                                           {{"MaterialId", "Stone"}, {"Amount", 5}}}));
  EXPECT_EQ(Record(resaved, "PlayerEquipment")["Tools"], keptTools);
  EXPECT_EQ(ReadJson("PlayerProfile.json")["SessionIndex"].get<int>(), 2 * firstSessions)
      << "the second launch counts the same sessions as the first, on top of them";
}

}  // namespace
}  // namespace dreeve::app
