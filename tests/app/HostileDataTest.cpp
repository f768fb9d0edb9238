// What a player, or another build, may leave in the data folder: saves and profiles with numbers
// out of range and damaged files. The program starts on the bundled content, keeps everything
// valid and writes back what it adopted, without undefined behaviour (the sanitised build halts on
// any) and without losing a file.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/dreeve/Program.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "game/analytics/PlayerProfile.h"
#include "game/save_load/LocalFileManagementProvider.h"
#include "tests/support/ReadOnlyFolder.h"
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
  // The level's file is written afresh by the chest spawner, with no chest.
  const nlohmann::json freshLevel = ReadJson("Level_TestScene_Creative.save");
  ASSERT_TRUE(freshLevel.is_object()) << Read("Level_TestScene_Creative.save");
  EXPECT_EQ(Record(freshLevel, "ChestSpawner")["Chests"], nlohmann::json::array());
  const nlohmann::json fresh = ReadJson("MainSave.save");
  ASSERT_TRUE(fresh.is_object()) << Read("MainSave.save");
  EXPECT_EQ(Record(fresh, "Backpack")["Content"], nlohmann::json::array());

  // The next launch neither reads the kept files nor resets again.
  logs.Clear();
  Launch();
  EXPECT_EQ(logs.Count(LogLevel::Info, "Reseting progress"), 0);
  EXPECT_EQ(Read("MainSave.save.unreadable"), damaged);
}

// A profile the game cannot take, whatever the reason, is replaced by a new one, as before, but
// no longer silently: one warning names the file, so that the lost user id shows. A FIFO must
// not hold the start, and a link must not lead the read out of the data folder.
TEST_F(HostileDataTest, AProfileThatCannotBeTakenIsReplacedWithOneWarningNamingIt) {
  const std::filesystem::path profile = data / "PlayerProfile.json";
  const std::filesystem::path outside = dir / "outside.json";
  const std::string outsideText = R"({"UserId":"someone-else","SessionIndex":7,"RegisterDate":1})";
  std::ofstream(outside) << outsideText;
  const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"text that is not JSON", [&] { Write("PlayerProfile.json", "{\"UserId\": \"lost-user\""); }},
      {"a member of the wrong kind", [&] { Write("PlayerProfile.json", R"({"UserId": 42})"); }},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(profile.c_str(), 0600), 0); }},
      {"a link out of the data folder", [&] { std::filesystem::create_symlink(outside, profile); }},
      {"larger than its limit",
       [&] {
         Write("PlayerProfile.json", R"({"UserId": "huge"})");
         std::filesystem::resize_file(profile, TolvarGames::Analytics::PlayerProfile::kMaxFileBytes + 1);
       }},
  };
  for (const auto& [name, plant] : cases) {
    SCOPED_TRACE(name);
    std::filesystem::remove(profile);
    plant();
    logs.Clear();
    Launch();
    EXPECT_EQ(logs.Count(LogLevel::Warning, profile.string()), 1);
    EXPECT_EQ(logs.Count(LogLevel::Warning, "new user id"), 1);
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(profile)));
    const nlohmann::json fresh = ReadJson("PlayerProfile.json");
    ASSERT_TRUE(fresh.is_object()) << Read("PlayerProfile.json");
    EXPECT_EQ(fresh["UserId"].get<std::string>().size(), 36u);
  }
  EXPECT_EQ(Files::ReadAllText(outside).value_or(""), outsideText);

  // A good profile is taken without a word.
  logs.Clear();
  Launch();
  EXPECT_EQ(logs.Count(LogLevel::Warning, profile.string()), 0);
}

// A text of megabytes in a save (a tool id) reaches a log line only in part.
TEST_F(HostileDataTest, AHugeTextOfASaveIsQuotedInPartOnly) {
  const std::string huge(10u << 20, 'T');
  const nlohmann::ordered_json save = {
      {"StateObjects", {{{"$type", kEquipmentTag}, {"Tools", {"Axe1", huge}}, {"Id", "PlayerEquipment"}}}}};
  Write("MainSave.save", save.dump(2));
  Launch();
  EXPECT_EQ(logs.Count(LogLevel::Warning, "is not in the balance; skipped"), 1);
  for (const LogEntry& entry : logs.Entries()) EXPECT_LE(entry.message.size(), Log::kMaxMessageBytes);
}

// A save past the size limit (once read whole, it took memory without bound) takes the reset
// path with an error naming the file and the limit; the start goes on.
TEST_F(HostileDataTest, ASaveLargerThanItsLimitIsKeptAsideAndTheStartGoesOn) {
  Write("MainSave.save", R"({"StateObjects": []})");
  std::filesystem::resize_file(data / "MainSave.save", SaveLoad::LocalFileManagementProvider::kMaxSaveFileBytes + 1);
  Launch();
  EXPECT_EQ(logs.Count(LogLevel::Error, (data / "MainSave.save").string()), 1);
  EXPECT_EQ(logs.Count(LogLevel::Error, "more than the 64 MiB"), 1);
  EXPECT_EQ(logs.Count(LogLevel::Info, "Reseting progress"), 1);
  EXPECT_EQ(std::filesystem::file_size(data / "MainSave.save.unreadable"),
            SaveLoad::LocalFileManagementProvider::kMaxSaveFileBytes + 1);
  EXPECT_TRUE(ReadJson("MainSave.save").is_object());
}

// A data folder the game cannot write to, or a folder where its save should be: the run goes on to
// its end, each failed save is one error naming the file, the save on disk stays as it was, and
// the first run that can write saves what the game holds.
TEST_F(HostileDataTest, SavesThatCannotBeWrittenKeepTheFileAndTheGameGoesOn) {
  const nlohmann::ordered_json save = {
      {"StateObjects",
       {{{"$type", kBackpackTag},
         {"Level", 1},
         {"Content", {{{"MaterialId", "Coin"}, {"Amount", 7}}, {{"MaterialId", "Stone"}, {"Amount", -5}}}},
         {"Id", "Backpack"}}}}};
  const std::string planted = save.dump(2);
  const std::string mainSave = (data / "MainSave.save").string();
  struct Case {
    const char* name;
    std::function<std::function<void()>()> fault;  // makes the fault, gives what undoes it
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"a read-only data folder",
       [&] {
         auto readOnly = std::make_shared<dreeve::test::ReadOnlyFolder>(data);
         return [readOnly]() mutable { readOnly.reset(); };
       },
       "Permission denied"},
      {"a folder in place of the save",
       [&] {
         std::filesystem::rename(mainSave, mainSave + ".aside");
         std::filesystem::create_directories(mainSave);
         return [&] {
           std::filesystem::remove(mainSave);
           std::filesystem::rename(mainSave + ".aside", mainSave);
         };
       },
       "Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write("MainSave.save", planted);
    const std::function<void()> undo = c.fault();
    logs.Clear();
    Launch();
    EXPECT_EQ(logs.Count(LogLevel::Error, "[SaveLoad] Saving failed"), 1);
    EXPECT_EQ(logs.Count(LogLevel::Error, mainSave), 1);
    EXPECT_EQ(logs.Count(LogLevel::Error, c.reason), logs.Count(LogLevel::Error)) << "every error says why";
    undo();
    EXPECT_EQ(Read("MainSave.save"), planted) << "the save on disk is as it was";

    logs.Clear();
    Launch();
    EXPECT_EQ(logs.Count(LogLevel::Error), 0);
    EXPECT_EQ(Record(ReadJson("MainSave.save"), "Backpack")["Content"],
              nlohmann::json::parse(R"([{"MaterialId": "Coin", "Amount": 7}])"))
        << "the next save writes what the game holds";
  }
}

}  // namespace
}  // namespace dreeve::app
