// What a player, or another build, may leave in the data folder: saves and profiles with numbers
// out of range and damaged files. The program starts on the bundled content, keeps everything
// valid and writes back what it adopted, without undefined behaviour (the sanitised build halts on
// any) and without losing a file.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/dreeve/Program.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "tests/support/TempFolder.h"

namespace dreeve::app {
namespace {

using ::testing::HasSubstr;

const std::string kBackpackTag = "Script.SaveLoad.StateObjectsData.BackpackStateData, Dreeve";
const std::string kEquipmentTag = "PlayerEquipmentStateData, Dreeve";

class HostileDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    std::filesystem::create_directories(data);
    // The consent is given already, so that the start-up reaches the level at once.
    Write("Preferences.json", R"({"PrivacyPolicyAcepted": {"int": 1}})");
    options.content = std::string(DREEVE_SOURCE_DIR) + "/content";
    options.data = data.string();
    options.seconds = 3;
  }

  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(data / name, std::ios::binary) << text;
  }
  std::string Read(const std::string& name) const { return Files::ReadAllText(data / name).value_or("<missing>"); }
  nlohmann::json ReadJson(const std::string& name) const {
    return nlohmann::json::parse(Read(name), nullptr, /*allow_exceptions=*/false);
  }
  static const nlohmann::json& Record(const nlohmann::json& save, const std::string& id) {
    for (const auto& record : save["StateObjects"])
      if (record["Id"] == id) return record;
    ADD_FAILURE() << "no record " << id << " in " << save.dump();
    static const nlohmann::json none;
    return none;
  }

  /// Runs the program; it must reach gameplay and end normally (the run ends with a quit, which
  /// saves once the level armed the auto-save).
  void Launch() {
    std::ostringstream out, err;
    EXPECT_EQ(app::Run(options, out, err), 0) << err.str() << out.str();
    EXPECT_EQ(err.str(), "");
    EXPECT_THAT(out.str(), HasSubstr("gameplay started"));
  }

  dreeve::test::TempFolder dir{"dreeve-hostile"};
  std::filesystem::path data = dir / "data";
  ProgramOptions options;
  LogCapture logs;
};

TEST_F(HostileDataTest, ASaveWithNumbersOutOfRangeIsAdoptedMendedAndWrittenBack) {
  const nlohmann::ordered_json save = {
      {"StateObjects",
       {{{"$type", kBackpackTag},
         {"Level", -2147483648LL},
         {"Content",
          {{{"MaterialId", "Wood"}, {"Amount", 2147483647}},
           {{"MaterialId", "Wood"}, {"Amount", 1}},
           {{"MaterialId", "Stone"}, {"Amount", -5}},
           {{"MaterialId", "Fiber"}, {"Amount", 0}},
           {{"MaterialId", "Coin"}, {"Amount", 7}}}},
         {"Id", "Backpack"}},
        {{"$type", kEquipmentTag}, {"Tools", {"Axe1", "NoSuchTool", "Shovel1", ""}}, {"Id", "PlayerEquipment"}}}}};
  Write("MainSave.save", save.dump(2));
  Launch();

  EXPECT_EQ(logs.Count(LogLevel::Info, "Reseting progress"), 0) << "nothing in the file was unreadable";
  EXPECT_EQ(logs.Count(LogLevel::Warning, "level -2147483648"), 1);
  EXPECT_EQ(logs.Count(LogLevel::Warning, "'Stone' with -5"), 1);
  EXPECT_EQ(logs.Count(LogLevel::Warning, "'Fiber' with 0"), 1);
  EXPECT_EQ(logs.Count(LogLevel::Warning, "NoSuchTool"), 1);

  const nlohmann::json resaved = ReadJson("MainSave.save");
  ASSERT_TRUE(resaved.is_object()) << Read("MainSave.save");
  const auto& backpack = Record(resaved, "Backpack");
  EXPECT_EQ(backpack["Level"], 1);
  EXPECT_EQ(backpack["Content"], nlohmann::json::parse(R"([{"MaterialId": "Coin", "Amount": 7},
                                                           {"MaterialId": "Wood", "Amount": 2147483647}])"));
  EXPECT_EQ(Record(resaved, "PlayerEquipment")["Tools"], nlohmann::json::parse(R"(["Axe1", "Shovel1"])"));
}

TEST_F(HostileDataTest, AProfileAtTheLargestSessionIndexStaysThereWithItsUserId) {
  Write("PlayerProfile.json", R"({"UserId":"kept-user","SessionIndex":2147483647,"RegisterDate":42})");
  Launch();
  const nlohmann::json profile = ReadJson("PlayerProfile.json");
  EXPECT_EQ(profile["UserId"], "kept-user");
  EXPECT_EQ(profile["SessionIndex"], 2147483647);
  EXPECT_EQ(profile["RegisterDate"], 42);
}

TEST_F(HostileDataTest, AnUnreadableSaveIsKeptAsideWithTheOtherFilesAndAFreshSaveIsWritten) {
  const std::string level = R"({"StateObjects": []})";
  const std::string damaged = "{\"StateObjects\": [{\"$type\": \"" + kBackpackTag + "\", \"Level\": 2,\x01";
  Write("Level_TestScene_Creative.save", level);
  Write("MainSave.save", damaged);
  Launch();

  EXPECT_EQ(logs.Count(LogLevel::Info, "Reseting progress"), 1);
  EXPECT_EQ(Read("Level_TestScene_Creative.save.unreadable"), level);
  EXPECT_EQ(Read("MainSave.save.unreadable"), damaged);
  EXPECT_EQ(logs.Count(LogLevel::Warning, (data / "MainSave.save.unreadable").string()), 1) << "the log says where";
  EXPECT_FALSE(std::filesystem::exists(data / "Level_TestScene_Creative.save"));
  const nlohmann::json fresh = ReadJson("MainSave.save");
  ASSERT_TRUE(fresh.is_object()) << Read("MainSave.save");
  EXPECT_EQ(Record(fresh, "Backpack")["Content"], nlohmann::json::array());

  // The next launch neither reads the kept files nor resets again.
  logs.Clear();
  Launch();
  EXPECT_EQ(logs.Count(LogLevel::Info, "Reseting progress"), 0);
  EXPECT_EQ(Read("MainSave.save.unreadable"), damaged);
}

}  // namespace
}  // namespace dreeve::app
