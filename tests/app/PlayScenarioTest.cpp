// The playthrough of scripts/play, twice on one data folder. The first launch goes through the
// consent into gameplay and plays the level once, in a player's order, without a restart between:
// it mines the tree (each swing also touches the strong tree, which the starting axe cannot harm),
// the rock and the bush and collects the pieces; pays the house's first stage from its zone; pays
// the closed tile south of it, whose fog lifts and whose tree grows in, mines that tree and pays
// the house's second stage with its wood; digs the Chest site that came up with that tile and
// leaves its chest lying; digs the Chest site by the start, walks into its chest and picks up the
// coins, digs the Materials site and collects round it; walks to the enemies' spawner and
// fights them with the stake gun, the simple gun and the grenades until all ten are down, taking
// hits; regenerates to full health; restarts (the unopened chest goes with the old level), digs
// the Chest site of the fresh level again and leaves its chest lying; loses and regains the
// focus, pauses and quits. The second launch finds
// the consent given and continues from the save: the backpack, the tools (one taken out of the
// file by the test) and the unopened chest, back at its place under its saved id. The fight itself
// is CombatPlayTest's.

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
    options.seconds = 80;  // as scripts/play runs it
  }

  /// One launch: its standard output, with the log lines it wrote kept in `log`.
  std::string Launch() {
    LogCapture capture;
    std::ostringstream out, err;
    const int code = app::Run(options, out, err);
    EXPECT_EQ(code, 0) << err.str() << out.str();
    EXPECT_EQ(err.str(), "");
    log = capture.Entries();
    for (const LogEntry& entry : log) EXPECT_NE(entry.level, LogLevel::Error) << entry.message;
    return out.str();
  }
  bool Logged(const std::string& text) const {
    return std::any_of(log.begin(), log.end(),
                       [&](const LogEntry& entry) { return entry.message.find(text) != std::string::npos; });
  }

  /// The status line of simulated second `t` ("" when there is none).
  static std::string At(const std::string& out, int t) {
    const std::string start = "t=" + std::to_string(t) + "s ";
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind(start, 0) == 0) return line + " ";
    return {};
  }
  /// The value of `name=` on a status line.
  static std::string Field(const std::string& line, const std::string& name) {
    std::smatch match;
    if (!std::regex_search(line, match, std::regex(" " + name + "=(\\S+)"))) return {};
    return match[1];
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

  dreeve::test::TempFolder dir{"dreeve-play-scenario"};
  ProgramOptions options;
  std::vector<LogEntry> log;
};

TEST_F(PlayScenarioTest, OnePlaythroughOfEveryMechanicThenASecondLaunchFromItsSave) {
  const std::string first = Launch();
  EXPECT_THAT(first, HasSubstr("gameplay started"));
  EXPECT_THAT(first, HasSubstr("quit by script"));
  // Every scripted input found its target: the popup's accept button, the HUD, the joystick.
  EXPECT_THAT(first, Not(HasSubstr("input: ")));

  // The consent: the boot scene waits for the click at 1 s, then the level plays.
  EXPECT_THAT(At(first, 1), HasSubstr(" scene=Boot state=Bootstrap "));
  EXPECT_THAT(At(first, 2), HasSubstr(" scene=TestScene_Creative state=Gameplay player=(0.00,0.10,0.00) hp=100 "));

  // The mining, 3 to 23.4 s: the tree's six wood, the rock's four stone and the bush's three fiber,
  // every piece collected; the strong tree took a zero-damage hit at each swing at the tree.
  EXPECT_THAT(At(first, 2), HasSubstr(" backpack=- space=0/20 pieces=0 "));
  EXPECT_THAT(At(first, 10), HasSubstr(" backpack=Wood:6 space=6/20 "));
  EXPECT_THAT(At(first, 23), HasSubstr(" backpack=Fiber:3,Stone:4,Wood:6 space=17/20 pieces=0 "));
  EXPECT_THAT(first, HasSubstr("dreeve: sound TreeHit: 18 plays in Sounds at -80 dB\n"));
  EXPECT_THAT(first, HasSubstr("dreeve: sound RockHit: 4 plays in Sounds at -80 dB\n"));
  EXPECT_THAT(first, HasSubstr("dreeve: sound BushHit: 3 plays in Sounds at -80 dB\n"));
  EXPECT_THAT(first,
              HasSubstr("dreeve: mining: 25 hits (6 with zero damage), 49 units dropped, 44 picked, 2 expired\n"));

  // The house's first stage, paid standing in its zone from 24 s: {Wood 5, Stone 2} goes in, the
  // label counting down as the pieces land, and the stage advances to the second carcass.
  EXPECT_THAT(At(first, 24), HasSubstr(" stage=0 label=5,2 committed=- "));
  EXPECT_THAT(At(first, 25), HasSubstr(" backpack=Fiber:3,Stone:2,Wood:4 space=11/20 pieces=0 stage=0 label=5,2 "
                                       "committed=Wood:2,Stone:2 "));
  EXPECT_THAT(At(first, 26), HasSubstr(" backpack=Fiber:3,Stone:2,Wood:1 space=8/20 pieces=0 stage=1 label=3,2,1 "
                                       "committed=- arrived=- "));
  EXPECT_THAT(At(first, 26), HasSubstr(" panel=Wood:3,Fiber:2,Stone:1 "));

  // The closed tile south of the house: its wood is paid from its zone, skirting the second
  // stage's, it opens (fog, clouds, sound), its tree grows in and the player empties it; the
  // tree's wood pays the second stage, which makes the house a market.
  EXPECT_THAT(At(first, 2), HasSubstr(" tiles=26/19/4 "));
  EXPECT_THAT(At(first, 28), HasSubstr(" backpack=Fiber:3,Stone:2 space=7/20 "));
  EXPECT_THAT(At(first, 28), HasSubstr(" tiles=26/19/4 "));
  EXPECT_THAT(At(first, 29), HasSubstr(" tiles=27/18/4 "));
  EXPECT_THAT(first, HasSubstr("dreeve: tiles: 1 opened: Tile_4\n"));
  EXPECT_THAT(first, HasSubstr("dreeve: sound TileOpen: 1 play in Sounds at -80 dB\n"));
  EXPECT_TRUE(Logged("\"TileMap/Tiles/Tile_4/Objects/Tree_South\" is empty"));
  EXPECT_THAT(At(first, 33), HasSubstr(" backpack=Fiber:3,Stone:2,Wood:3 "));
  // The tile's Chest site, dug from 33.5 s: its chest jumps away south and lies unopened until the
  // restart takes it with the level.
  EXPECT_THAT(At(first, 37), HasSubstr(" chests=0 "));
  EXPECT_TRUE(Logged("\"TileMap/Tiles/Tile_4/Objects/ChestSite_South\" is dug out (Chest)"));
  for (int t = 38; t <= 67; ++t) EXPECT_NE(Field(At(first, t), "chests"), "0") << "at " << t << " s";
  // The second stage, paid from 38 s with the tree's wood, the first stage's leftovers and the
  // fiber of the digging.
  EXPECT_THAT(At(first, 39), HasSubstr(" stage=1 label=3,2,1 committed=Wood:1,Fiber:1,Stone:1 "));
  EXPECT_THAT(At(first, 40), HasSubstr(" backpack=Coin:1,Fiber:3,Stone:1,Wood:2 space=7/20 pieces=3 stage=2 label=- "));
  EXPECT_THAT(At(first, 40), Not(HasSubstr(" panel=Wood")));
  EXPECT_THAT(first, HasSubstr("dreeve: buildings: 14 firings, 14 units paid, 2 stage advances\n"));
  EXPECT_THAT(first, HasSubstr("dreeve: sound MaterialOut: 9 plays in Sounds at -80 dB\n"));

  // The Chest site by the start: six hits from 41 s (extra drops, the partly-dug look), its chest
  // jumps away and lies beside the tile's until the player walks into it at 46 s; the coins and the
  // Materials site's pieces are collected walking round the site.
  EXPECT_THAT(At(first, 45), HasSubstr(" chests=1 "));
  EXPECT_THAT(At(first, 46), HasSubstr(" chests=2 "));
  EXPECT_THAT(At(first, 47), HasSubstr(" chests=1 "));
  EXPECT_THAT(At(first, 53), HasSubstr(" backpack=Coin:11,Fiber:7,Stone:3,Wood:4 space=17/20 pieces=5 "));
  EXPECT_THAT(first, HasSubstr("dreeve: sound ChestOpen: 1 play in Sounds at -80 dB\n"));
  EXPECT_THAT(first, HasSubstr("dreeve: sound TreasureDig: 24 plays in Sounds at -80 dB\n"));
  std::smatch treasure;
  ASSERT_TRUE(std::regex_search(
      first, treasure,
      std::regex("dreeve: treasure: dug TileMap/Tiles/Tile_4/Objects/ChestSite_South \\(Chest\\), Treasure/ChestSite_1 "
                 "\\(Chest\\), Treasure/MaterialsSite_1 \\(Materials\\), "
                 "Treasure/ChestSite_1 \\(Chest\\); opened (Chest_[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-"
                 "[0-9a-f]{12})\n")))
      << first;
  const std::string openedChest = treasure[1];

  // The fight from 53 s (CombatPlayTest has its details): all ten enemies fall by 61 s; the player
  // is hit, survives, and from 3 s after the last hit regenerates to full health by 66 s, when its
  // bar hides again.
  EXPECT_THAT(At(first, 61), HasSubstr(" enemies=0 "));
  EXPECT_THAT(first, HasSubstr("dreeve: combat: 16 spawns, 11 kills, "));
  int lowest = 100;
  for (int t = 54; t <= 67; ++t) lowest = std::min(lowest, std::stoi(Field(At(first, t), "hp")));
  EXPECT_EQ(lowest, 76);
  for (int t = 2; t <= 58; ++t) EXPECT_THAT(At(first, t), HasSubstr(" hp=100 ")) << "at " << t << " s";
  EXPECT_THAT(At(first, 61), HasSubstr(" hp=76 "));
  EXPECT_THAT(At(first, 61), HasSubstr(" bar=shown fill=0.76 "));
  EXPECT_THAT(At(first, 63), HasSubstr(" hp=76 "));
  EXPECT_THAT(At(first, 64), HasSubstr(" hp=81 "));
  EXPECT_THAT(At(first, 65), HasSubstr(" hp=91 "));
  EXPECT_THAT(At(first, 66), HasSubstr(" hp=100 "));
  EXPECT_THAT(At(first, 66), HasSubstr(" bar=off fill=1.00 "));

  // The restart at 67 s: the fresh level at its start (player, house, tiles, no dead, no chest);
  // the Chest site dug again leaves its chest lying until the quit at 77.5 s.
  EXPECT_THAT(At(first, 68), HasSubstr(" player=(0.00,0.10,0.00) hp=100 "));
  EXPECT_THAT(At(first, 68), HasSubstr(" stage=0 label=5,2 committed=- arrived=- chests=0 enemies=1 dead=0 "));
  EXPECT_THAT(At(first, 68), HasSubstr(" tiles=26/19/4 "));
  EXPECT_THAT(At(first, 72), HasSubstr(" chests=0 "));
  for (int t = 73; t <= 77; ++t) EXPECT_THAT(At(first, t), HasSubstr(" chests=1 ")) << "at " << t << " s";
  EXPECT_THAT(first, HasSubstr("dreeve: sound LevelStart: 2 plays in Sounds at -80 dB\n"));
  EXPECT_THAT(first, HasSubstr("dreeve: sound ButtonClick: 5 plays in Sounds at -80 dB\n"));
  EXPECT_THAT(first, HasSubstr("dreeve: sounds: 227 plays, 5 loops held\n"));
  EXPECT_THAT(first, HasSubstr("dreeve: mixer AudioMixer: Master 0 dB, Master/Music -80 dB, Master/Sounds -80 dB\n"));
  EXPECT_THAT(first, HasSubstr("dreeve: sound CollectMaterialsContainer: 38 plays in Sounds at -80 dB\n"));
  EXPECT_THAT(first, HasSubstr("dreeve: sound MaterialIn: 9 plays in Sounds at -80 dB\n"));
  EXPECT_THAT(first, HasSubstr("dreeve: sound EnemyIdleLoop: 16 plays in Sounds at -80 dB\n"));
  EXPECT_THAT(first, HasSubstr("dreeve: audio source pool: 15 sources, 7 free\n"));

  // The overhead UI and the camera: the player's bar stays hidden at full health until the
  // enemies hit it and is gone with the restart's fresh player; the camera follows the player from
  // the first status line of gameplay, in both loaded levels; the picked materials float hints;
  // the marker on the path north blinks once for each pass, though the player stays in its sensor
  // for several frames, and the restarted level's marker not before the player passes it. The
  // house's panel shows what its stage lacks, and the market asks nothing.
  EXPECT_THAT(At(first, 1), HasSubstr(" bar=- fill=- hints=0 camera=- blinks=0 "));
  for (int t = 2; t <= 58; ++t) EXPECT_THAT(At(first, t), HasSubstr(" bar=off fill=1.00 hints=")) << "at " << t << " s";
  for (int t = 2; t <= 77; ++t) EXPECT_THAT(At(first, t), HasSubstr(" camera=Player ")) << "at " << t << " s";
  EXPECT_THAT(At(first, 3), HasSubstr(" hints=0 camera=Player blinks=0 "));
  EXPECT_THAT(At(first, 4), HasSubstr(" camera=Player blinks=1 "));
  EXPECT_NE(Field(At(first, 5), "hints"), "0");
  EXPECT_THAT(At(first, 11), HasSubstr(" camera=Player blinks=2 "));
  EXPECT_THAT(At(first, 68), HasSubstr(" bar=off fill=1.00 hints=0 camera=Player blinks=0 "));
  EXPECT_THAT(At(first, 69), HasSubstr(" camera=Player blinks=1 "));
  EXPECT_THAT(At(first, 2), HasSubstr(" panel=Wood:5,Stone:2 "));
  EXPECT_THAT(At(first, 68), HasSubstr(" panel=Wood:5,Stone:2 "));

  // The focus loss and return reach the attribution SDK as a second session; the social SDK was
  // told of the launch once; the back end is not configured.
  EXPECT_THAT(first, HasSubstr("dreeve: analytics AttributionModule initialised=true events=3 sdk: "
                               "SESSION_OPEN(session_index=1) SESSION_END(session_index=1) "
                               "SESSION_OPEN(session_index=2)\n"));
  EXPECT_THAT(first, HasSubstr("dreeve: analytics SocialModule initialised=true events=0 activations=1\n"));
  EXPECT_THAT(first, HasSubstr("dreeve: analytics StrovaAnalyticsModule initialised=false events=0 posts started=0 "
                               "answered=none failed=0\n"));

  // The files: the level's holds the chest left lying, 3 units beyond the site away from the
  // player, and nothing of the tile map; the main save the backpack and the tools.
  nlohmann::json level = ReadJson("Level_TestScene_Creative.save");
  ASSERT_EQ(level["StateObjects"].size(), 1u) << level.dump();
  const nlohmann::json chests = Record(level, "ChestSpawner")["Chests"];
  ASSERT_EQ(chests.size(), 1u) << chests.dump();
  const std::string savedChest = chests[0]["Id"];
  EXPECT_NE(savedChest, openedChest);
  EXPECT_NEAR(chests[0]["Position"]["x"].get<double>(), 4.92, 0.01);
  EXPECT_NEAR(chests[0]["Position"]["z"].get<double>(), 4.92, 0.01);
  for (const auto& file : std::filesystem::directory_iterator(options.data)) {
    std::ifstream in(file.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_THAT(text, Not(HasSubstr("TileMapState"))) << file.path();
  }
  nlohmann::json save = ReadJson("MainSave.save");
  EXPECT_EQ(Record(save, "Backpack")["Content"], nlohmann::json::array({{{"MaterialId", "Coin"}, {"Amount", 16}},
                                                                        {{"MaterialId", "Fiber"}, {"Amount", 7}},
                                                                        {{"MaterialId", "Stone"}, {"Amount", 3}},
                                                                        {{"MaterialId", "Wood"}, {"Amount", 4}}}));
  // Two sessions per run, as the README says: one at the start, one when the focus comes back.
  const int firstSessions = ReadJson("PlayerProfile.json")["SessionIndex"].get<int>();
  EXPECT_EQ(firstSessions, 2);

  // One tool fewer is what the second launch must hand back too: without the axe it mines no wood.
  auto& tools = Record(save, "PlayerEquipment")["Tools"];
  ASSERT_EQ(tools.front(), "Axe1");
  tools.erase(tools.begin());
  const nlohmann::json keptTools = tools;
  WriteJson("MainSave.save", save);

  const std::string second = Launch();
  EXPECT_THAT(second, HasSubstr("gameplay started"));
  // No popup this time: the scripted click on its accept button finds nothing to click.
  EXPECT_TRUE(
      std::regex_search(second, std::regex("input: click [^\\n]*PrivacyPolicyPopup[^\\n]*: no object at that path")))
      << second;
  // It starts from the save: the backpack, and the chest at its place under its saved id.
  EXPECT_TRUE(Logged("[ChestSpawner] The saved chest \"" + savedChest + "\" is back at (4.92, 0.10, 4.92)"));
  EXPECT_THAT(At(second, 1), HasSubstr(" state=Gameplay "));
  EXPECT_THAT(At(second, 1), HasSubstr(" backpack=Coin:16,Fiber:7,Stone:3,Wood:4 space=17/20 pieces=0 stage=0 "
                                       "label=5,2 committed=- arrived=- chests=1 "));
  // Without the axe the trees give nothing: the first stage gets the saved four wood and still
  // lacks one, the tile south of it (one wood) stays closed and the path north misses the Chest
  // site; the restored chest lies until the restart takes it with the level, and the Chest site
  // dug after it leaves the chest the file keeps.
  EXPECT_THAT(second, Not(HasSubstr("dreeve: sound TreeHit: ")));
  EXPECT_THAT(second, HasSubstr("dreeve: mining: 7 hits (0 with zero damage), "));
  EXPECT_THAT(At(second, 26), HasSubstr(" stage=0 label=1 committed=Wood:4,Stone:2 arrived=Wood:4,Stone:2 chests=1 "));
  EXPECT_THAT(second, HasSubstr("dreeve: buildings: 60 firings, 6 units paid, 0 stage advances\n"));
  EXPECT_THAT(second, HasSubstr("dreeve: tiles: 0 opened\n"));
  EXPECT_THAT(At(second, 67), HasSubstr(" chests=1 "));
  EXPECT_THAT(At(second, 68), HasSubstr(" chests=0 "));
  EXPECT_THAT(second, HasSubstr("dreeve: treasure: dug Treasure/ChestSite_1 (Chest); opened no chest\n"));
  nlohmann::json relevel = ReadJson("Level_TestScene_Creative.save");
  const nlohmann::json rechests = Record(relevel, "ChestSpawner")["Chests"];
  ASSERT_EQ(rechests.size(), 1u);
  EXPECT_NE(rechests[0]["Id"], savedChest);

  nlohmann::json resaved = ReadJson("MainSave.save");
  EXPECT_EQ(Record(resaved, "Backpack")["Content"], nlohmann::json::array({{{"MaterialId", "Coin"}, {"Amount", 16}},
                                                                           {{"MaterialId", "Fiber"}, {"Amount", 9}},
                                                                           {{"MaterialId", "Stone"}, {"Amount", 2}}}));
  EXPECT_EQ(Record(resaved, "PlayerEquipment")["Tools"], keptTools);
  EXPECT_EQ(ReadJson("PlayerProfile.json")["SessionIndex"].get<int>(), 2 * firstSessions)
      << "the second launch counts the same sessions as the first, on top of them";
}

}  // namespace
}  // namespace dreeve::app
