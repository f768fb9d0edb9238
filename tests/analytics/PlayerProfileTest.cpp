/*
 * Checks the player profile against its JSON file: what a first launch writes, what a later launch
 * reads, and what happens when the stored text is damaged, hostile or cannot be saved.
 * Constructing a profile either takes the stored record or asks the id provider for a new id and
 * saves at once, so the provider's call count tells which path ran. A failed save is logged and
 * the profile goes on in memory. The log captures and the file's exact text are the other
 * evidence.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "engine/core/Files.h"
#include "engine/core/Guid.h"
#include "engine/core/Log.h"
#include "game/analytics/GUIDAsUserIdProvider.h"
#include "game/analytics/PlayerProfile.h"
#include "tests/analytics/AnalyticsTestSupport.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/TempFolder.h"

namespace AnalyticsTest {
namespace {

using namespace TolvarGames::Analytics;

/// Hands out "new-1", "new-2", ... and counts the calls.
class CountingIdProvider : public IUserIdProvider {
 public:
  // Counts before it builds the text, so the first id is "new-1" and calls equals the number in
  // the last id handed out.
  std::string Provide() override { return "new-" + std::to_string(++calls); }
  int calls = 0;
};

class PlayerProfileTest : public AnalyticsFixture {
 protected:
  void TearDown() override {
    // The hook is shared by the whole process. Clearing it here keeps a test that stops early from
    // making the saves of later tests fail.
    dreeve::Files::SetBeforeRenameHookForTests({});
    AnalyticsFixture::TearDown();
  }
  CountingIdProvider ids;
};

TEST_F(PlayerProfileTest, FirstLaunchWritesANewProfileAndLaterLaunchesReadIt) {
  // The clock counts microseconds and the profile stores milliseconds, dropping the rest:
  // 1766800000123456 becomes 1766800000123.
  nowMicroseconds = 1'766'800'000'123'456;
  {
    PlayerProfile profile(ids);
    EXPECT_EQ(profile.FilePath(), ProfileFile());
    EXPECT_EQ(profile.UserId(), "new-1");
    EXPECT_EQ(profile.SessionIndex(), 0);
    EXPECT_EQ(profile.RegisterDate(), 1'766'800'000'123);
    // Pins the exact stored form: compact, with the members in this order. Any change to it is a
    // change of the file format of existing players.
    EXPECT_EQ(Read(ProfileFile()), R"({"UserId":"new-1","SessionIndex":0,"RegisterDate":1766800000123})");
    profile.StartNewSession();
    EXPECT_EQ(Read(ProfileFile()), R"({"UserId":"new-1","SessionIndex":1,"RegisterDate":1766800000123})");
  }
  // One day later in microseconds. The register date must keep its first value, because the second
  // profile reads it from the file instead of the clock.
  nowMicroseconds += 86'400'000'000;
  PlayerProfile again(ids);
  EXPECT_EQ(ids.calls, 1);
  EXPECT_EQ(again.UserId(), "new-1");
  EXPECT_EQ(again.SessionIndex(), 1);
  EXPECT_EQ(again.RegisterDate(), 1'766'800'000'123);
}

TEST_F(PlayerProfileTest, StoredTextIsTakenAsItReadsOrReplacedWhenItGivesNoRecord) {
  struct Case {
    const char* name;
    std::string text;
    bool replaced;  // a new profile was made and saved over the file
    std::string userId;
    int sessionIndex;
    std::int64_t registerDate;
  };
  // A JSON object counts as a record when the members it has are of the right kind; missing ones
  // read as an empty id or zero, so even "{}" is kept. Anything else is replaced. 4294967296 is 2
  // to the power of 32, which cut to 32 bits would pass as session 0, so it must be refused and
  // not narrowed. The replacement's date is the fixture's clock, 1700000000000000 microseconds, in
  // milliseconds.
  const std::vector<Case> cases = {
      {"whole record", R"({"UserId":"old","SessionIndex":5,"RegisterDate":42})", false, "old", 5, 42},
      {"byte-order mark and spacing", "\xEF\xBB\xBF { \"UserId\" : \"old\", \"SessionIndex\" : 2 }\n", false, "old", 2,
       0},
      {"other members ignored", R"({"Extra":[1,2],"UserId":"old"})", false, "old", 0, 0},
      {"empty object", "{}", false, "", 0, 0},
      {"empty file", "", true, "new-1", 0, 1'700'000'000'000},
      {"not JSON", "profile: old", true, "new-1", 0, 1'700'000'000'000},
      {"cut short", R"({"UserId":"old","Sessio)", true, "new-1", 0, 1'700'000'000'000},
      {"null", "null", true, "new-1", 0, 1'700'000'000'000},
      {"array", R"(["old"])", true, "new-1", 0, 1'700'000'000'000},
      {"user id not text", R"({"UserId":7})", true, "new-1", 0, 1'700'000'000'000},
      {"session index not whole", R"({"UserId":"old","SessionIndex":1.5})", true, "new-1", 0, 1'700'000'000'000},
      {"session index too big", R"({"UserId":"old","SessionIndex":4294967296})", true, "new-1", 0, 1'700'000'000'000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Write(ProfileFile(), c.text);
    // A new provider for each case restarts the ids at "new-1" and the count at zero.
    CountingIdProvider fresh;
    dreeve::LogCapture logs;
    PlayerProfile profile(fresh);
    EXPECT_EQ(profile.UserId(), c.userId);
    EXPECT_EQ(profile.SessionIndex(), c.sessionIndex);
    EXPECT_EQ(profile.RegisterDate(), c.registerDate);
    EXPECT_EQ(fresh.calls, c.replaced ? 1 : 0);
    // A file that is accepted stays byte for byte as it was, byte-order mark and spacing included:
    // loading alone does not save.
    EXPECT_EQ(Read(ProfileFile()),
              c.replaced ? R"({"UserId":"new-1","SessionIndex":0,"RegisterDate":1700000000000})" : c.text);
    // A replaced profile says so once, naming the file: its user id is lost.
    EXPECT_EQ(logs.Entries().size(), c.replaced ? 1u : 0u);
    EXPECT_EQ(logs.Count(dreeve::LogLevel::Warning, ProfileFile().string()), c.replaced ? 1 : 0);
  }
}

// The table of bad input of a profile file: each row is taken as it reads, or replaced by a new
// profile with one warning naming the file (its user id is lost, and the warning says so); none
// crashes, blocks, or reads or writes outside the data folder. A folder in its place cannot be
// replaced: the new profile lives in memory and the failed save is one error.
TEST_F(PlayerProfileTest, EveryHostileProfileFileIsTakenOrReplacedWithOneWarning) {
  using dreeve::test::HostileFile;
  // Lies outside the data folder and holds a valid profile, so following the link in one of the
  // rows would show up as the wrong user id or as a changed file.
  const dreeve::test::TempFolder outside("dreeve-profile-outside");
  const std::string elsewhere = R"({"UserId":"someone-else","SessionIndex":3,"RegisterDate":9})";
  // The temporary stream closes at the end of this statement, so the text is on disk before a row
  // links to it.
  std::ofstream(outside / "PlayerProfile.json") << elsewhere;
  const std::string good = R"({"UserId":"old","SessionIndex":5,"RegisterDate":42})";
  const std::string fresh = R"({"UserId":"new-1","SessionIndex":0,"RegisterDate":1700000000000})";
  // The replaced flag expects a new id and a warning; saved is false only for the row whose new
  // profile cannot be written.
  struct Row {
    HostileFile file;
    bool replaced;
    bool saved = true;
  };
  const auto text = [](const char* name, std::string body, bool replaced) {
    return Row{HostileFile::Text(name, std::move(body)), replaced};
  };
  // The numbers sit just past a limit: -2147483649 is one below the smallest 32-bit integer,
  // 18446744073709551616 is 2 to the power of 64, and 1e400 is beyond the largest double, about
  // 1.8e308. Deep nesting is refused as the root but accepted inside a member the profile ignores.
  // A member given twice is refused, so neither of its values wins.
  const std::vector<Row> rows = {
      text("empty", "", true),
      text("blank", " \n ", true),
      text("truncated", HostileFile::Truncated(good), true),
      text("not JSON", "UserId: old", true),
      text("the wrong root kind", "[1, 2]", true),
      text("null", "null", true),
      text("a wrong kind of a field", R"({"UserId":"old","RegisterDate":"yesterday"})", true),
      text("a number beyond 32 bits", R"({"UserId":"old","SessionIndex":-2147483649})", true),
      text("a number beyond 64 bits", R"({"UserId":"old","RegisterDate":18446744073709551616})", true),
      text("a number beyond a double", R"({"UserId":"old","RegisterDate":1e400})", true),
      text("a NaN token", R"({"UserId":"old","SessionIndex":NaN})", true),
      text("an Infinity token", R"({"UserId":"old","RegisterDate":Infinity})", true),
      text("nested 100,000 deep", HostileFile::Nested(100000), true),
      text("a member nested 100,000 deep", R"({"UserId":"old","Extra":)" + HostileFile::Nested(100000) + "}", false),
      text("invalid UTF-8", "{\"UserId\":\"\xC3\x28\"}", true),
      text("a byte-order mark", HostileFile::WithByteOrderMark(good), false),
      text("a member given twice", R"({"UserId":"old","UserId":"older"})", true),
      text("an unknown member", R"({"UserId":"old","SessionIndex":5,"RegisterDate":42,"Kind":"Guest"})", false),
      {HostileFile::Huge(good), true},
      {HostileFile::Fifo(), true},
      {HostileFile::Device(), true},
      {HostileFile::LinkTo(outside / "PlayerProfile.json"), true},
      {HostileFile::Folder(), true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file.name);
    // Clears what the row before left, which may be a folder, a pipe or a link. For a link this
    // removes the link and not the file it leads to.
    std::filesystem::remove_all(ProfileFile());
    row.file.plant(ProfileFile());
    CountingIdProvider provider;
    dreeve::LogCapture logs;
    PlayerProfile profile(provider);
    EXPECT_EQ(provider.calls, row.replaced ? 1 : 0);
    // The rows that are accepted all store the id "old", so one comparison serves them.
    EXPECT_EQ(profile.UserId(), row.replaced ? "new-1" : "old");
    EXPECT_EQ(logs.Count(dreeve::LogLevel::Warning, ProfileFile().string()), row.replaced ? 1 : 0);
    // The folder row gives both messages: the warning for the profile it could not read and the
    // error for the save that failed.
    EXPECT_EQ(logs.Count(dreeve::LogLevel::Error), row.saved ? 0 : 1);
    EXPECT_EQ(logs.Count(dreeve::LogLevel::Error, "Cannot save the player profile"), row.saved ? 0 : 1);
    if (!row.saved) {
      EXPECT_TRUE(std::filesystem::is_directory(ProfileFile()));
    } else if (row.replaced) {
      // symlink_status looks at the entry itself. A plain is_regular_file on the path would follow
      // a link and pass even if the link were still there.
      EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(ProfileFile())));
      EXPECT_EQ(Read(ProfileFile()), fresh);
    }
  }
  EXPECT_EQ(Read(outside / "PlayerProfile.json"), elsewhere) << "the file a link led to is untouched";
}

TEST_F(PlayerProfileTest, TheSessionCountStopsAtItsLargestValueKeepingTheProfile) {
  // One below the largest 32-bit value, so the first new session reaches 2147483647 and the second
  // has no room left.
  Write(ProfileFile(), R"({"UserId":"old","SessionIndex":2147483646,"RegisterDate":42})");
  PlayerProfile profile(ids);
  profile.StartNewSession();
  EXPECT_EQ(profile.SessionIndex(), 2147483647);
  profile.StartNewSession();  // would wrap to a negative count
  EXPECT_EQ(profile.SessionIndex(), 2147483647);
  EXPECT_EQ(profile.UserId(), "old");
  EXPECT_EQ(ids.calls, 0);
  // The count that was reached is what the file holds, and the id and register date beside it are
  // unchanged.
  EXPECT_EQ(Read(ProfileFile()), R"({"UserId":"old","SessionIndex":2147483647,"RegisterDate":42})");
}

TEST_F(PlayerProfileTest, AnInterruptedSaveLeavesTheOldProfileWhole) {
  { PlayerProfile(ids).StartNewSession(); }
  // Holds session 1, saved before the hook is set.
  const std::string before = Read(ProfileFile());

  // The write dies between writing the new text and putting it in place (a power cut).
  dreeve::Files::SetBeforeRenameHookForTests(
      [](const std::filesystem::path&) { throw std::runtime_error("power cut"); });
  dreeve::LogCapture logs;
  // Loading works with the hook in place, since it fires only during a save. The profile starts
  // from the stored session 1 and needs no new id.
  PlayerProfile profile(ids);
  profile.StartNewSession();
  // The count in memory goes on to 2 although the save failed, so the running game keeps its
  // session number.
  EXPECT_EQ(profile.SessionIndex(), 2);
  EXPECT_EQ(logs.Count(dreeve::LogLevel::Error, "[Analytics] Cannot save the player profile"), 1);
  // Cleared before the next profile is made, so that nothing after this point runs under the
  // simulated power cut.
  dreeve::Files::SetBeforeRenameHookForTests({});

  EXPECT_EQ(Read(ProfileFile()), before);
  PlayerProfile next(ids);
  EXPECT_EQ(next.UserId(), "new-1");  // the installation keeps its identity
  // The next launch reads the old file and continues from 1, so the session whose save was
  // interrupted is lost from the count.
  EXPECT_EQ(next.SessionIndex(), 1);
  EXPECT_EQ(ids.calls, 1);
}

TEST_F(PlayerProfileTest, AnUnwritableDataFolderIsLoggedAndNeverStopsTheGame) {
  // The data folder's place is taken by a file: nothing can be read or written there.
  Write(folder / "blocked", "not a folder");
  // A path below a regular file can be neither created nor opened, so this makes each save fail
  // without depending on permissions.
  engine->Info().persistentDataPath = (folder / "blocked" / "data").string();
  dreeve::LogCapture logs;
  std::unique_ptr<PlayerProfile> profile;
  // The pointer is declared outside the macro so that the profile survives the statement and can
  // be used below.
  ASSERT_NO_THROW(profile = std::make_unique<PlayerProfile>(ids));
  EXPECT_EQ(profile->UserId(), "new-1");
  ASSERT_NO_THROW(profile->StartNewSession());
  EXPECT_EQ(profile->SessionIndex(), 1);
  // One error from the save in the constructor and one from StartNewSession: each failed save is
  // logged anew, and a later one is still tried after the first fails.
  EXPECT_EQ(logs.Count(dreeve::LogLevel::Error, "[Analytics] Cannot save the player profile"), 2);
  EXPECT_FALSE(profile->IsProfileFileExist());
}

TEST_F(PlayerProfileTest, AFolderInThePlaceOfTheFileGivesAWorkingProfileInMemory) {
  // Creates a folder with the file's own name and something in it, so a save cannot put a file in
  // that place.
  std::filesystem::create_directories(ProfileFile() / "junk");
  dreeve::LogCapture logs;
  std::unique_ptr<PlayerProfile> profile;
  ASSERT_NO_THROW(profile = std::make_unique<PlayerProfile>(ids));
  EXPECT_EQ(profile->UserId(), "new-1");
  // Only the constructor saves in this test, so there is one error. The folder must still be there
  // afterwards.
  EXPECT_EQ(logs.Count(dreeve::LogLevel::Error, "[Analytics] Cannot save the player profile"), 1);
  EXPECT_TRUE(std::filesystem::is_directory(ProfileFile()));
}

TEST_F(PlayerProfileTest, DeleteAllDataRemovesTheFileAndEmptiesTheProfileWithoutSaving) {
  PlayerProfile profile(ids);
  profile.StartNewSession();
  EXPECT_TRUE(profile.IsProfileFileExist());
  profile.DeleteAllData();
  // The values are emptied in memory only. Saving them would bring the file back with a blank id,
  // which the next launch would accept as a valid record.
  EXPECT_FALSE(profile.IsProfileFileExist());
  EXPECT_EQ(profile.UserId(), "");
  EXPECT_EQ(profile.SessionIndex(), 0);
  // Zero here is the cleared value; no new register date is taken from the clock.
  EXPECT_EQ(profile.RegisterDate(), 0);
  profile.DeleteAllData();  // no file: nothing to do
  EXPECT_FALSE(std::filesystem::exists(ProfileFile()));
}

TEST_F(PlayerProfileTest, GuidUserIdsAreFreshLowerCaseGroupedHex) {
  GUIDAsUserIdProvider provider;
  const std::string first = provider.Provide();
  const std::string second = provider.Provide();
  EXPECT_NE(first, second);
  for (const std::string& id : {first, second}) {
    SCOPED_TRACE(id);
    // Fatal on purpose: the positions checked below mean something only for a text of the full
    // length.
    ASSERT_EQ(id.size(), 36u);
    for (std::size_t i = 0; i < id.size(); ++i) {
      // The groups have 8, 4, 4, 4 and 12 digits, which puts the hyphens at 8, 13, 18 and 23.
      if (i == 8 || i == 13 || i == 18 || i == 23) {
        EXPECT_EQ(id[i], '-');
      } else {
        EXPECT_TRUE((id[i] >= '0' && id[i] <= '9') || (id[i] >= 'a' && id[i] <= 'f'));
      }
    }
    // The id must also read back through the engine's own parser, beyond having the right look.
    EXPECT_TRUE(dreeve::Guid::Parse(id).has_value());
  }
}

}  // namespace
}  // namespace AnalyticsTest
