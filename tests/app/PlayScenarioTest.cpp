// The scenario of scripts/play, twice on one data folder: the first launch goes through consent
// to gameplay, walks and quits; the second finds the consent given and the progress saved.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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
    options.seconds = 40;  // as scripts/play runs it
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
  const auto walked = PlayerPositions(first);
  ASSERT_GE(walked.size(), 3u);
  EXPECT_NE(walked.front(), walked.back()) << "the joystick did not move the player";
  // Silent by default, and every play recorded: the level's start sound at both loads (the start
  // and the restart), the six scripted clicks, the fight's shots and blasts and the enemies' idle
  // loops (the six enemies of the reloaded level still live at the quit), all in "Sounds" at -80 dB.
  EXPECT_THAT(first, HasSubstr("dreeve: sound LevelStart: 2 plays in Sounds at -80 dB\n"));
  EXPECT_THAT(first, HasSubstr("dreeve: sound ButtonClick: 6 plays in Sounds at -80 dB\n"));
  EXPECT_THAT(first, HasSubstr("dreeve: sound EnemyIdleLoop: 16 plays in Sounds at -80 dB\n"));
  EXPECT_THAT(first, HasSubstr("dreeve: sounds: 54 plays, 6 loops held\n"));
  EXPECT_THAT(first, HasSubstr("dreeve: mixer AudioMixer: Master 0 dB, Master/Music -80 dB, Master/Sounds -80 dB\n"));
  EXPECT_THAT(first, HasSubstr("dreeve: audio source pool: 12 sources, 5 free\n"));
  EXPECT_TRUE(std::regex_search(
      first, std::regex("t=37s frame=2220 [^\n]* components=[0-9]+ plays=54 loops=6 enemies=6 dead=0 shots=18 "
                        "kills=10\n")))
      << first;

  nlohmann::json save = ReadJson("MainSave.save");
  const int firstSessions = ReadJson("PlayerProfile.json")["SessionIndex"].get<int>();
  // Two per run, as the README says: one at the start, one when the script gives the focus back.
  EXPECT_EQ(firstSessions, 2);

  // Progress the second launch must hand back: a backpack content and one tool fewer.
  Record(save, "Backpack")["Content"] = nlohmann::json::array({{{"MaterialId", "Wood"}, {"Amount", 4}}});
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

  nlohmann::json resaved = ReadJson("MainSave.save");
  EXPECT_EQ(Record(resaved, "Backpack")["Content"], nlohmann::json::array({{{"MaterialId", "Wood"}, {"Amount", 4}}}));
  EXPECT_EQ(Record(resaved, "PlayerEquipment")["Tools"], keptTools);
  EXPECT_EQ(ReadJson("PlayerProfile.json")["SessionIndex"].get<int>(), 2 * firstSessions)
      << "the second launch counts the same sessions as the first, on top of them";
}

}  // namespace
}  // namespace dreeve::app
