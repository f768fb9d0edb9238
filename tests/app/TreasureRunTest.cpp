// Two launches of the program on one data folder: the first digs the Chest site and quits before
// the player touches the chest, so the level's file keeps it; the second brings it back at its
// place under the same id, though the chest spawner is made after the start-up load, opens it and
// quits, and the file keeps no chest.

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

class TreasureRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    options.content = std::string(DREEVE_SOURCE_DIR) + "/content";
    options.data = (dir / "data").string();
    options.input = (dir / "script.json").string();
  }

  std::string Launch(const std::string& events, double seconds) {
    std::ofstream(dir / "script.json") << R"({"events": [)" << events << "]}";
    options.seconds = seconds;
    std::ostringstream out, err;
    EXPECT_EQ(app::Run(options, out, err), 0) << err.str() << out.str();
    return out.str();
  }
  nlohmann::json SavedChests() const {
    std::ifstream in(std::filesystem::path(options.data) / "Level_TestScene_Creative.save");
    EXPECT_TRUE(in.good());
    const nlohmann::json save = nlohmann::json::parse(in);
    for (const auto& record : save["StateObjects"])
      if (record["Id"] == "ChestSpawner") return record["Chests"];
    ADD_FAILURE() << "no chest record";
    return {};
  }

  dreeve::test::TempFolder dir{"dreeve-treasure-run"};
  ProgramOptions options;
};

TEST_F(TreasureRunTest, AnUnopenedChestIsSavedAndComesBackInTheNextLaunch) {
  // Consent, then a step north-east to the Chest site, whose 6 hits spawn the chest; quit while it lies.
  const std::string first = Launch(R"({"at": 1.0, "click": "UIRoot/PrivacyPolicyPopup/AcceptButton"},
      {"at": 3.0, "joystick": [0.7071, 0.7071]}, {"at": 3.25, "joystick": [0.0, 0.0]}, {"at": 9.5, "quit": true})",
                                   10);
  EXPECT_THAT(first, HasSubstr("quit by script"));
  EXPECT_THAT(first, HasSubstr("dreeve: treasure: dug Treasure/ChestSite_1 (Chest); opened no chest\n"));
  EXPECT_TRUE(std::regex_search(first, std::regex("t=9s [^\n]* chests=1 "))) << first;
  const nlohmann::json saved = SavedChests();
  ASSERT_EQ(saved.size(), 1u) << saved.dump();
  const std::string id = saved[0]["Id"];
  EXPECT_TRUE(std::regex_match(id, std::regex("Chest_[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")));
  EXPECT_EQ(saved[0]["PrefabKey"], "Prefab_Chest");
  EXPECT_EQ(saved[0]["DropCollectionId"], "Drop_Chest");
  const double x = saved[0]["Position"]["x"], z = saved[0]["Position"]["z"];
  // The site stands 4 units north-east of the start.
  EXPECT_NEAR(x, 4.95, 0.1);
  EXPECT_NEAR(z, 4.95, 0.1) << "3 units beyond the site, away from the player";

  // The chest is back before the player moves; the player goes round the site (south-east,
  // north-east, north-west) into it.
  LogCapture log;
  const std::string second =
      Launch(R"({"at": 3.0, "joystick": [0.7071, -0.7071]}, {"at": 3.25, "joystick": [0.7071, 0.7071]},
      {"at": 3.95, "joystick": [-0.7071, 0.7071]}, {"at": 4.2, "joystick": [0.0, 0.0]}, {"at": 6.0, "quit": true})",
             7);
  EXPECT_TRUE(std::regex_search(second, std::regex("t=3s [^\n]* chests=1 "))) << second;
  char where[64];
  std::snprintf(where, sizeof where, "(%.2f, ", x);
  EXPECT_TRUE(log.Contains("[ChestSpawner] The saved chest \"" + id + "\" is back at " + where)) << second;
  EXPECT_TRUE(log.Contains("[Chest] \"" + id + "\" is opened"));
  EXPECT_THAT(second, HasSubstr("dreeve: treasure: dug nothing; opened " + id + "\n"));
  EXPECT_TRUE(std::regex_search(second, std::regex("t=6s [^\n]* backpack=Coin:[1-6][ ,][^\n]* chests=0 "))) << second;
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_EQ(SavedChests(), nlohmann::json::array());
}

}  // namespace
}  // namespace dreeve::app
