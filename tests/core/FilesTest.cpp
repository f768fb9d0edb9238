#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <stdexcept>

#include "engine/core/Files.h"
#include "engine/core/Guid.h"
#include "engine/core/Preferences.h"
#include "engine/core/UtcClock.h"
#include "tests/support/EngineFixture.h"

namespace dreeve {
namespace {

namespace fs = std::filesystem;

class FilesTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    folder = fs::temp_directory_path() / ("dreeve-files-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    engine->Info().persistentDataPath = folder.string();
    Preferences::Reload();
  }
  void TearDown() override {
    Files::SetBeforeRenameHookForTests({});
    Preferences::Reload();
    std::error_code ec;
    fs::remove_all(folder, ec);
    EngineTest::TearDown();
  }
  static std::string Read(const fs::path& p) { return Files::ReadAllText(p).value_or("<missing>"); }
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Runs `body` in a child process that ends without any clean-up, as a killed program would.
  static int InChild(const std::function<void()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      body();
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  fs::path folder;
};

TEST_F(FilesTest, AtomicWritesReplaceTheFileThroughATemporaryOne) {
  const fs::path save = folder / "MainSave.save";
  ASSERT_TRUE(Files::WriteAllTextAtomic(save, "first"));
  fs::path seen;
  Files::SetBeforeRenameHookForTests([&](const fs::path& temporary) {
    seen = temporary;
    EXPECT_EQ(Read(temporary), "second");
    EXPECT_EQ(Read(save), "first");
  });
  ASSERT_TRUE(Files::WriteAllTextAtomic(save, "second"));
  EXPECT_EQ(Read(save), "second");
  EXPECT_EQ(seen.parent_path(), folder);
  for (const char* ending : {".save", ".json"}) EXPECT_FALSE(seen.string().ends_with(ending)) << seen;
  EXPECT_FALSE(Files::TemporaryPathFor(folder / "PlayerProfile.json").string().ends_with(".json"));
  EXPECT_EQ(Listing(), (std::vector<std::string>{"MainSave.save"}));
}

TEST_F(FilesTest, AnInterruptedWriteLeavesTheOldFileWhole) {
  const fs::path save = folder / "Level_TestScene.save";
  ASSERT_TRUE(Files::WriteAllTextAtomic(save, "old content"));

  // The write fails between flush and rename.
  Files::SetBeforeRenameHookForTests([](const fs::path&) { throw std::runtime_error("power cut"); });
  std::string error;
  EXPECT_FALSE(Files::WriteAllTextAtomic(save, "new content", &error));
  EXPECT_NE(error.find("power cut"), std::string::npos);
  EXPECT_EQ(Read(save), "old content");
  EXPECT_EQ(Listing(), (std::vector<std::string>{"Level_TestScene.save"}));

  // The process dies at the same point: the old file is whole and the next write succeeds.
  Files::SetBeforeRenameHookForTests([](const fs::path&) { ::_exit(3); });
  EXPECT_EQ(InChild([&] { Files::WriteAllTextAtomic(save, std::string(1 << 20, 'x')); }), 3);
  Files::SetBeforeRenameHookForTests({});
  EXPECT_EQ(Read(save), "old content");
  ASSERT_TRUE(Files::WriteAllTextAtomic(save, "after restart"));
  EXPECT_EQ(Read(save), "after restart");
}

TEST_F(FilesTest, ReadsUtf8AndStripsAByteOrderMark) {
  std::ofstream(folder / "bom.json") << "\xEF\xBB\xBF{\"a\": \"\xC3\xA9\"}";
  EXPECT_EQ(Read(folder / "bom.json"), "{\"a\": \"\xC3\xA9\"}");
  std::string error;
  EXPECT_FALSE(Files::ReadAllText(folder / "missing.json", &error).has_value());
  EXPECT_NE(error.find("missing.json"), std::string::npos);
}

TEST_F(FilesTest, PreferencesSurviveARestartOfTheProcess) {
  EXPECT_FALSE(Preferences::HasKey("MusicEnable"));
  EXPECT_EQ(Preferences::GetInt("MusicEnable", -1), -1);
  const int code = InChild([] {
    Preferences::SetInt("PrivacyPolicyAcepted", 1);
    Preferences::SetInt("MusicEnable", 0);
    Preferences::SetFloat("Volume", 0.75f);
    Preferences::SetString("Name", "Ada");
  });
  ASSERT_EQ(code, 0);
  EXPECT_TRUE(fs::exists(folder / Preferences::kFileName));

  Preferences::Reload();  // what a new process starts with
  EXPECT_EQ(Preferences::GetInt("PrivacyPolicyAcepted"), 1);
  EXPECT_TRUE(Preferences::HasKey("MusicEnable"));
  EXPECT_EQ(Preferences::GetInt("MusicEnable", 5), 0);
  EXPECT_FLOAT_EQ(Preferences::GetFloat("Volume"), 0.75f);
  EXPECT_EQ(Preferences::GetString("Name"), "Ada");
  // A value read as another kind gives the default.
  EXPECT_EQ(Preferences::GetInt("Volume", 9), 9);
  Preferences::DeleteKey("Name");
  Preferences::Reload();
  EXPECT_FALSE(Preferences::HasKey("Name"));
}

// Text that is not valid UTF-8 (a name typed on a device, a hand-edited file) must neither throw
// out of the setter nor stop every later preference from being written.
TEST_F(FilesTest, TextThatIsNotUtf8NeitherThrowsNorBlocksLaterWrites) {
  EXPECT_NO_THROW(Preferences::SetString("Name",
                                         "Ad\xFF"
                                         "a"));
  EXPECT_NO_THROW(Preferences::SetInt("MusicEnable", 1));
  Preferences::Reload();
  EXPECT_EQ(Preferences::GetInt("MusicEnable", 0), 1);
  EXPECT_TRUE(Preferences::HasKey("Name"));
  EXPECT_EQ(Preferences::GetString("Name").substr(0, 2), "Ad");
}

TEST_F(FilesTest, MalformedPreferencesAreReportedAndReplaced) {
  std::ofstream(folder / Preferences::kFileName) << "{not json";
  LogCapture log;
  EXPECT_EQ(Preferences::GetInt("SoundEnable", 0), 0);
  EXPECT_EQ(log.Count(LogLevel::Warning, "[Preferences]"), 1);
  Preferences::SetInt("SoundEnable", 1);
  Preferences::Reload();
  EXPECT_EQ(Preferences::GetInt("SoundEnable"), 1);
}

TEST_F(FilesTest, HandEditedNumbersThatDoNotFitReadAsAbsent) {
  std::ofstream(folder / Preferences::kFileName)
      << R"({"Big": {"int": 5000000000}, "Small": {"int": -5000000000}, "Huge": {"float": 1e300}, )"
      << R"("Fine": {"int": -7}, "Half": {"float": 0.5}})";
  Preferences::Reload();
  EXPECT_EQ(Preferences::GetInt("Big", 3), 3);
  EXPECT_EQ(Preferences::GetInt("Small", 3), 3);
  EXPECT_EQ(Preferences::GetFloat("Huge", 2.f), 2.f);
  EXPECT_EQ(Preferences::GetInt("Fine"), -7);
  EXPECT_EQ(Preferences::GetFloat("Half"), 0.5f);
}

TEST(GuidTest, TextIsLowerCaseEightFourFourFourTwelve) {
  const std::regex form("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    const std::string text = Guid::NewGuid().ToString();
    EXPECT_TRUE(std::regex_match(text, form)) << text;
    seen.insert(text);
    EXPECT_EQ(Guid::Parse(text)->ToString(), text);
  }
  EXPECT_EQ(seen.size(), 100u);
  EXPECT_FALSE(Guid::Parse("3f2504e0-4f89-41d3-9a0c-0305e82c330").has_value());
  EXPECT_EQ(Guid::Parse("3F2504E0-4F89-41D3-9A0C-0305E82C3301")->ToString(), "3f2504e0-4f89-41d3-9a0c-0305e82c3301");
}

TEST(UtcClockTest, CountsMicrosecondsSinceTheEpochAndCanBeFaked) {
  const std::int64_t seconds = static_cast<std::int64_t>(::time(nullptr));
  const std::int64_t now = UtcClock::NowMicroseconds();
  EXPECT_NEAR(static_cast<double>(now / 1000000), static_cast<double>(seconds), 2.0);
  UtcClock::SetSourceForTests([] { return std::int64_t{1700000000123456}; });
  EXPECT_EQ(UtcClock::NowMicroseconds(), 1700000000123456);
  EXPECT_EQ(UtcClock::NowMilliseconds(), 1700000000123);
  UtcClock::SetSourceForTests({});
}

}  // namespace
}  // namespace dreeve
