/*
 * Exercises atomic file writes, limited reads, the preferences store, GUID text and the UTC clock
 * against a real file system. Each file test gets a folder of its own, which also serves as the
 * engine's data folder, so preferences land there. A hook that runs between writing a temporary
 * file and renaming it lets tests look at that moment, throw in it or end the process. Child
 * processes stand for programs that are killed or restarted, and Reload makes the store forget
 * what it has in memory and go back to the file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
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
#include "tests/support/HostileFiles.h"

namespace dreeve {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder and points the engine's data path at it. The preferences store
// and the rename hook are shared by the whole process, so both are reset around each test.
class FilesTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The process id keeps test programs running side by side apart, and the test name does so
    // within one process.
    folder = fs::temp_directory_path() / ("dreeve-files-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a run that was cut short may have left a folder of this name.
    fs::remove_all(folder);
    fs::create_directories(folder);
    engine->Info().persistentDataPath = folder.string();
    // Drops values held from an earlier test; this has to follow the change of path so that the
    // next access looks in the new folder.
    Preferences::Reload();
  }
  void TearDown() override {
    // A hook left behind would capture locals of a finished test and run in the next test's
    // writes.
    Files::SetBeforeRenameHookForTests({});
    Preferences::Reload();
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    fs::remove_all(folder, ec);
    EngineTest::TearDown();
  }
  // A failed read turns into a text no test writes, so a comparison fails with a readable message.
  static std::string Read(const fs::path& p) { return Files::ReadAllText(p).value_or("<missing>"); }
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // Directory iteration has no set order, so the names are sorted before tests compare them.
    // Only the top level is listed, subfolders by their name.
    std::sort(names.begin(), names.end());
    return names;
  }
  // Runs `body` in a child process that ends without any clean-up, as a killed program would.
  static int InChild(const std::function<void()>& body) {
    // The child has a copy of the parent's memory, so failed expectations and changed variables in
    // it never reach the parent. Only files and the exit code do, which is why the tests check the
    // code: 0 when `body` returned, or whatever the body itself passed to _exit.
    const pid_t pid = ::fork();
    if (pid == 0) {
      body();
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal gives -1, which no exit code can equal, as those lie in 0 to 255.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  fs::path folder;
};

TEST_F(FilesTest, AtomicWritesReplaceTheFileThroughATemporaryOne) {
  const fs::path save = folder / "MainSave.save";
  ASSERT_TRUE(Files::WriteAllTextAtomic(save, "first"));
  fs::path seen;
  // Runs just before the rename, when the new text is complete under the temporary name and the
  // old file is still in place.
  Files::SetBeforeRenameHookForTests([&](const fs::path& temporary) {
    seen = temporary;
    EXPECT_EQ(Read(temporary), "second");
    EXPECT_EQ(Read(save), "first");
  });
  ASSERT_TRUE(Files::WriteAllTextAtomic(save, "second"));
  EXPECT_EQ(Read(save), "second");
  // The temporary file must be in the target's own folder, since a rename replaces a file
  // atomically only within one file system.
  EXPECT_EQ(seen.parent_path(), folder);
  // A search for saves or JSON files by extension must not pick up a file that is still being
  // written.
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
  // The hook's exception does not leave the call: it comes back as false with its text in `error`,
  // and the temporary file is removed, as the listing below shows.
  EXPECT_FALSE(Files::WriteAllTextAtomic(save, "new content", &error));
  EXPECT_NE(error.find("power cut"), std::string::npos);
  EXPECT_EQ(Read(save), "old content");
  EXPECT_EQ(Listing(), (std::vector<std::string>{"Level_TestScene.save"}));

  // The process dies at the same point: the old file is whole and the next write succeeds.
  Files::SetBeforeRenameHookForTests([](const fs::path&) { ::_exit(3); });
  // Exit code 3 proves that the child got as far as the hook; a write that failed earlier or
  // finished would give 0.
  EXPECT_EQ(InChild([&] { Files::WriteAllTextAtomic(save, std::string(1 << 20, 'x')); }), 3);
  // The parent holds the same hook, so its own write below would end the whole test program if
  // this were not cleared.
  Files::SetBeforeRenameHookForTests({});
  EXPECT_EQ(Read(save), "old content");
  ASSERT_TRUE(Files::WriteAllTextAtomic(save, "after restart"));
  EXPECT_EQ(Read(save), "after restart");
}

// Each killed write leaves its temporary file; the cleaning of a start removes those and only
// those: not a write still under way, not a link, a folder or a file that merely looks alike.
TEST_F(FilesTest, TheCleaningOfAStartRemovesTheTemporaryFilesOfKilledWritesOnly) {
  const fs::path save = folder / "MainSave.save";
  ASSERT_TRUE(Files::WriteAllTextAtomic(save, "kept"));
  Files::SetBeforeRenameHookForTests([](const fs::path&) { ::_exit(3); });
  // Rounds 0 and 1 write the save and round 2 the preferences, so the leftovers cover two targets,
  // and one target with two leftovers.
  for (int kill = 0; kill < 3; ++kill)
    EXPECT_EQ(InChild([&] { Files::WriteAllTextAtomic(kill == 2 ? folder / "Preferences.json" : save, "lost"); }), 3);
  Files::SetBeforeRenameHookForTests({});
  const std::vector<std::string> lookAlikes = {"notes.tmp",
                                               "MainSave.save.0123.tmp",
                                               "MainSave.save.0123456789ABCDEF.tmp",
                                               "MainSave.save.0123456789abcdeg.tmp",
                                               ".0123456789abcdef.tmp",
                                               "MainSave.save.0123456789abcdef.tmp.save",
                                               "MainSave.save_0123456789abcdef.tmp"};
  for (const std::string& name : lookAlikes) std::ofstream(folder / name) << "someone's";
  // The name fits the form exactly, but it is a folder and so has to stay.
  fs::create_directories(folder / "Level_A.save.0123456789abcdef.tmp");
  fs::create_directories(folder / "sub");
  // Fits as well, but lies one level down: the cleaning does not go into subfolders.
  std::ofstream(folder / "sub" / "MainSave.save.0123456789abcdef.tmp") << "deeper";
  std::ofstream(folder / "sub" / "target") << "target";
  // A link with a fitting name: neither the link nor its target may be removed.
  fs::create_symlink(folder / "sub" / "target", folder / "Link.save.0123456789abcdef.tmp");
  // Matches only leftovers of the two files written above, so the planted folder and link do not
  // count among the three.
  const std::regex leftover(R"((MainSave\.save|Preferences\.json)\.[0-9a-f]{16}\.tmp)");
  std::vector<std::string> killed;
  for (const std::string& name : Listing())
    if (std::regex_match(name, leftover) && fs::is_regular_file(fs::symlink_status(folder / name)))
      killed.push_back(name);
  EXPECT_EQ(killed.size(), 3u);

  // A write under way when the cleaning runs keeps its file and ends well.
  std::size_t removedDuringTheWrite = 0;
  // Cleans from inside a write, while that write's temporary file exists. The three leftovers go,
  // and the file in use has to stay or the rename after the hook would fail.
  Files::SetBeforeRenameHookForTests([&](const fs::path& temporary) {
    removedDuringTheWrite = Files::RemoveStaleTemporaries(folder);
    EXPECT_TRUE(fs::exists(temporary));
  });
  ASSERT_TRUE(Files::WriteAllTextAtomic(folder / "PlayerProfile.json", "profile"));
  Files::SetBeforeRenameHookForTests({});
  EXPECT_EQ(removedDuringTheWrite, 3u);
  // Nothing is left for a second pass: the leftovers are gone and the last write's temporary file
  // has become PlayerProfile.json.
  EXPECT_EQ(Files::RemoveStaleTemporaries(folder), 0u);

  // The seven look-alikes stay, along with the planted folder and link, the two real files and the
  // subfolder.
  std::vector<std::string> expected = lookAlikes;
  expected.insert(expected.end(), {"Level_A.save.0123456789abcdef.tmp", "Link.save.0123456789abcdef.tmp",
                                   "MainSave.save", "PlayerProfile.json", "sub"});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Listing(), expected);
  EXPECT_EQ(Read(save), "kept");
  EXPECT_EQ(Read(folder / "sub" / "target"), "target");
  EXPECT_TRUE(fs::exists(folder / "sub" / "MainSave.save.0123456789abcdef.tmp"));
  // A folder that does not exist counts as nothing to clean.
  EXPECT_EQ(Files::RemoveStaleTemporaries(folder / "missing"), 0u);
}

TEST_F(FilesTest, ReadsUtf8AndStripsAByteOrderMark) {
  // Three bytes of byte order mark, then JSON with a two-byte character; the read drops the mark
  // and leaves the other bytes as they are.
  std::ofstream(folder / "bom.json") << "\xEF\xBB\xBF{\"a\": \"\xC3\xA9\"}";
  EXPECT_EQ(Read(folder / "bom.json"), "{\"a\": \"\xC3\xA9\"}");
  std::string error;
  EXPECT_FALSE(Files::ReadAllText(folder / "missing.json", &error).has_value());
  EXPECT_NE(error.find("missing.json"), std::string::npos);
}

TEST_F(FilesTest, PreferencesSurviveARestartOfTheProcess) {
  // Also makes the parent load its still empty store, so the values below can only come from the
  // file the child wrote.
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
  // The default differs from the stored 0, so a lost value cannot pass for the right one.
  EXPECT_EQ(Preferences::GetInt("MusicEnable", 5), 0);
  EXPECT_FLOAT_EQ(Preferences::GetFloat("Volume"), 0.75f);
  EXPECT_EQ(Preferences::GetString("Name"), "Ada");
  // A value read as another kind gives the default.
  EXPECT_EQ(Preferences::GetInt("Volume", 9), 9);
  // Deleting must reach the file as well, which the Reload that follows brings out.
  Preferences::DeleteKey("Name");
  Preferences::Reload();
  EXPECT_FALSE(Preferences::HasKey("Name"));
}

// Text that is not valid UTF-8 (a name typed on a device, a hand-edited file) must neither throw
// out of the setter nor stop every later preference from being written.
TEST_F(FilesTest, TextThatIsNotUtf8NeitherThrowsNorBlocksLaterWrites) {
  // The literal is split because a hex escape takes every hex digit after it: "\xFFa" would be
  // read as one character too large for a char.
  EXPECT_NO_THROW(Preferences::SetString("Name",
                                         "Ad\xFF"
                                         "a"));
  EXPECT_NO_THROW(Preferences::SetInt("MusicEnable", 1));
  Preferences::Reload();
  EXPECT_EQ(Preferences::GetInt("MusicEnable", 0), 1);
  EXPECT_TRUE(Preferences::HasKey("Name"));
  // Only the part before the bad byte is fixed; what takes the byte's place is left open.
  EXPECT_EQ(Preferences::GetString("Name").substr(0, 2), "Ad");
}

TEST_F(FilesTest, MalformedPreferencesAreReportedAndReplaced) {
  std::ofstream(folder / Preferences::kFileName) << "{not json";
  LogCapture log;
  // The file was planted after SetUp's Reload, so it is first read here, within the reach of the
  // log capture.
  EXPECT_EQ(Preferences::GetInt("SoundEnable", 0), 0);
  EXPECT_EQ(log.Count(LogLevel::Warning, "[Preferences]"), 1);
  Preferences::SetInt("SoundEnable", 1);
  Preferences::Reload();
  EXPECT_EQ(Preferences::GetInt("SoundEnable"), 1);
}

// The store holds only what the game writes: {"key": {"int" | "float" | "string": value}}. Any
// other shape (one nested without end would crash the next write, which recurses through it) is
// malformed: warned about, read as empty and replaced at the next write.
TEST_F(FilesTest, PreferencesOfAnotherShapeAreMalformedAndReplacedAtTheNextWrite) {
  // Builds the text by hand: 100,000 opening objects, the value 1, as many closing braces, and one
  // more for the outer object.
  std::string deep = R"({"Deep": )";
  for (int i = 0; i < 100000; ++i) deep += R"({"int": )";
  deep += "1" + std::string(100000, '}') + "}";
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"nested 100,000 deep", deep},
      {"a list", "[1, 2]"},
      {"a bare value", R"({"MusicEnable": 1})"},
      {"two kinds", R"({"MusicEnable": {"int": 1, "float": 1.0}})"},
      {"an unknown kind", R"({"MusicEnable": {"bool": true}})"},
      {"a value of another kind", R"({"MusicEnable": {"int": "one"}})"},
      {"an object as text", R"({"Name": {"string": {"a": 1}}})"},
      {"no kind", R"({"MusicEnable": {}})"},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    std::ofstream(folder / Preferences::kFileName, std::ios::trunc) << text;
    // Only forgets the old values. The file is read at the first GetInt, after the capture has
    // begun, so the warning is counted.
    Preferences::Reload();
    LogCapture log;
    EXPECT_EQ(Preferences::GetInt("PrivacyPolicyAcepted", 7), 7);
    EXPECT_EQ(Preferences::GetInt("MusicEnable", 7), 7);
    EXPECT_FALSE(Preferences::HasKey("MusicEnable"));
    // Three lookups came before this, yet one warning is expected: a malformed file is read once
    // and then treated as empty.
    EXPECT_EQ(log.Count(LogLevel::Warning, (folder / Preferences::kFileName).string()), 1);
    Preferences::SetInt("PrivacyPolicyAcepted", 1);
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("PrivacyPolicyAcepted"), 1);
    // The count covers the rewrite and second load as well, so a file written badly would raise it
    // to 2.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "the file written is well-formed";
  }
}

// Every failure to read the file takes the same way: a warning naming it, defaults, and a file
// written anew at the next change. A FIFO must not block, a link must not lead out of the data
// folder, a huge file must not be read.
TEST_F(FilesTest, PreferencesThatCannotBeReadAreWarnedAboutAndReplaced) {
  const fs::path file = folder / Preferences::kFileName;
  // Well-formed and holding 1, so a read that followed the link would return 1 instead of the
  // default 0.
  std::ofstream(folder / "elsewhere.json") << R"({"PrivacyPolicyAcepted": {"int": 1}})";
  const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
      {"larger than its limit",
       [&] {
         std::ofstream(file) << "{}";
         // One byte over the limit is enough to be refused. Growing the file this way fills it
         // with zeros and needs no text of that size in memory.
         fs::resize_file(file, Preferences::kMaxFileBytes + 1);
       }},
  };
  // The data folder moves one level down, which puts elsewhere.json outside it.
  engine->Info().persistentDataPath = (folder / "data").string();
  fs::create_directories(folder / "data");
  fs::create_symlink(folder / "elsewhere.json", folder / "data" / Preferences::kFileName);
  {
    LogCapture log;
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("PrivacyPolicyAcepted", 0), 0) << "read through a link out of the data folder";
    EXPECT_EQ(log.Count(LogLevel::Warning, "outside"), 1);
  }
  engine->Info().persistentDataPath = folder.string();
  for (const auto& [name, plant] : cases) {
    SCOPED_TRACE(name);
    // Clears what the previous case left, as mkfifo fails on a name that exists. Removing a
    // missing file is no error.
    fs::remove(file);
    plant();
    Preferences::Reload();
    LogCapture log;
    EXPECT_EQ(Preferences::GetInt("SoundEnable", 3), 3);
    EXPECT_EQ(log.Count(LogLevel::Warning, file.string()), 1);
    Preferences::SetInt("SoundEnable", 1);
    // symlink_status does not follow links, so the name itself has to be a regular file and no
    // longer what was planted.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("SoundEnable"), 1);
  }
}

// The table of bad input of the preferences file: each row is read, or warned about once (naming
// the file), read as empty and replaced by a good file at the next change; none crashes, blocks,
// or reads or writes outside the data folder. A folder in its place cannot be replaced: the
// change stays in memory and the failed write is logged.
TEST_F(FilesTest, EveryHostilePreferencesFileIsReadOrWarnedAboutAndReplaced) {
  using test::HostileFile;
  const fs::path data = folder / "data";
  const fs::path file = data / Preferences::kFileName;
  const std::string good = R"({"MusicEnable": {"int": 0}, "Volume": {"float": 0.5}})";
  std::ofstream(folder / "elsewhere.json") << good;
  // Read means the file's values are used without a warning; Replaced means one warning, defaults,
  // and a good file at the next change; InMemory is the same, except that the write fails as well.
  enum class Outcome { Read, Replaced, InMemory };
  struct Row {
    HostileFile file;
    Outcome outcome;
  };
  const auto text = [](const char* name, std::string body, Outcome outcome) {
    return Row{HostileFile::Text(name, std::move(body)), outcome};
  };
  const std::vector<Row> rows = {
      text("empty", "", Outcome::Replaced),
      text("blank", " \n ", Outcome::Replaced),
      text("truncated", HostileFile::Truncated(good), Outcome::Replaced),
      text("not JSON", "MusicEnable = 0", Outcome::Replaced),
      text("the wrong root kind", "[1, 2]", Outcome::Replaced),
      text("null", "null", Outcome::Replaced),
      text("a wrong kind of a field", R"({"MusicEnable": {"int": "zero"}})", Outcome::Replaced),
      // A whole number the int cannot hold is of the right kind: it reads as absent.
      text("a number beyond 32 bits", R"({"MusicEnable": {"int": 4294967296}, "Volume": {"float": 0.5}})",
           Outcome::Read),
      text("a number beyond a double", R"({"MusicEnable": {"int": 0}, "Volume": {"float": 1e400}})", Outcome::Replaced),
      text("a NaN token", R"({"MusicEnable": {"int": 0}, "Volume": {"float": NaN}})", Outcome::Replaced),
      text("an Infinity token", R"({"MusicEnable": {"int": 0}, "Volume": {"float": Infinity}})", Outcome::Replaced),
      text("nested 100,000 deep", HostileFile::Nested(100000), Outcome::Replaced),
      text("invalid UTF-8", "{\"Name\": {\"string\": \"\xFF\"}}", Outcome::Replaced),
      text("a byte-order mark", HostileFile::WithByteOrderMark(good), Outcome::Read),
      text("a key given twice", R"({"MusicEnable": {"int": 1}, "MusicEnable": {"int": 0}, "Volume": {"float": 0.5}})",
           Outcome::Replaced),
      text("an unknown kind", R"({"MusicEnable": {"bool": false}})", Outcome::Replaced),
      {HostileFile::Huge(good), Outcome::Replaced},
      {HostileFile::Fifo(), Outcome::Replaced},
      {HostileFile::Device(), Outcome::Replaced},
      {HostileFile::LinkTo(folder / "elsewhere.json"), Outcome::Replaced},
      {HostileFile::Folder(), Outcome::InMemory},
  };
  engine->Info().persistentDataPath = data.string();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file.name);
    // The previous row may have left a folder, so the whole data folder is made anew.
    fs::remove_all(data);
    fs::create_directories(data);
    row.file.plant(file);
    Preferences::Reload();
    LogCapture log;
    const bool read = row.outcome == Outcome::Read;
    // The exception is the row with 4294967296, or 2^32: MusicEnable does not fit an int and gives
    // the default 7, while Volume in the same file still reads 0.5. The other Read rows give 0.
    EXPECT_EQ(Preferences::GetInt("MusicEnable", 7), read && row.file.name != "a number beyond 32 bits" ? 0 : 7);
    EXPECT_EQ(Preferences::GetFloat("Volume", 2.f), read ? 0.5f : 2.f);
    // Both lookups together may warn only once.
    EXPECT_EQ(log.Count(LogLevel::Warning, file.string()), read ? 0 : 1);
    Preferences::SetInt("PrivacyPolicyAcepted", 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "[Preferences] Cannot write"), row.outcome == Outcome::InMemory ? 1 : 0);
    // Checked before Reload, because where the write failed the value exists nowhere but in
    // memory.
    EXPECT_EQ(Preferences::GetInt("PrivacyPolicyAcepted"), 1) << "the change holds in memory";
    Preferences::Reload();
    if (row.outcome == Outcome::InMemory) {
      EXPECT_TRUE(fs::is_directory(file));
    } else {
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
      EXPECT_EQ(Preferences::GetInt("PrivacyPolicyAcepted"), 1) << "the file written is read back";
    }
  }
  // The change replaced the link itself; writing through it would have altered this file.
  EXPECT_EQ(Read(folder / "elsewhere.json"), good) << "the file a link led to is untouched";
}

TEST_F(FilesTest, HandEditedNumbersThatDoNotFitReadAsAbsent) {
  // An int ends near 2.1 billion either way and a float near 3.4e38, so the first three cannot be
  // held. They give the defaults without spoiling "Fine" and "Half" in the same file.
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

// A link planted under a name the write might use (once "<file>.<pid>.tmp", so the next
// process ids were easy to cover) must neither be written through nor end up as the file.
TEST_F(FilesTest, AnAtomicWriteNeverWritesThroughALinkPlantedAtATemporaryName) {
  const fs::path outside = folder / "outside" / "precious.txt";
  fs::create_directories(outside.parent_path());
  std::ofstream(outside) << "precious";
  const fs::path data = folder / "data";
  fs::create_directories(data);
  const fs::path save = data / "MainSave.save";
  // Covers this process id and the 49 after it, all linked to the file that must stay unchanged.
  for (int pid = ::getpid(); pid < ::getpid() + 50; ++pid) {
    fs::path planted = save;
    planted += "." + std::to_string(pid) + ".tmp";
    fs::create_symlink(outside, planted);
  }
  std::set<fs::path> temporaries;
  Files::SetBeforeRenameHookForTests([&](const fs::path& temporary) {
    // Collects the name each write chose, to compare them once both are done.
    temporaries.insert(temporary);
    EXPECT_FALSE(fs::is_symlink(temporary)) << temporary;
    // Other users must not be able to write to the file while it waits to be renamed.
    EXPECT_EQ(fs::status(temporary).permissions() & fs::perms::others_write, fs::perms::none);
  });
  std::string error;
  ASSERT_TRUE(Files::WriteAllTextAtomic(save, "the save", &error)) << error;
  ASSERT_TRUE(Files::WriteAllTextAtomic(save, "the save again", &error)) << error;

  EXPECT_EQ(Read(outside), "precious");
  EXPECT_FALSE(fs::is_symlink(save));
  EXPECT_EQ(Read(save), "the save again");
  // A set drops duplicates, so two entries mean the second write did not use the first one's name
  // again.
  EXPECT_EQ(temporaries.size(), 2u) << "each write picks a name of its own";
  for (const fs::path& temporary : temporaries)
    EXPECT_EQ(temporary.filename().string().find(std::to_string(::getpid())), std::string::npos) << temporary;
}

// A FIFO or a device in place of one of the game's files would block the read for ever or feed
// it without end; a file larger than the limit would take the memory with it.
TEST_F(FilesTest, ReadsTakeRegularFilesUpToTheirLimitAndNeverBlock) {
  const fs::path fifo = folder / "PlayerProfile.json";
  // Nothing ever opens the other end, so an ordinary blocking open for reading would hang the test
  // here.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path big = folder / "MainSave.save";
  std::ofstream(big).close();
  // One byte over the default limit of 64 MiB.
  fs::resize_file(big, (64ull << 20) + 1);  // sparse: nothing is written to the disk
  const fs::path exact = folder / "Level_Exact.save";
  std::ofstream(exact).close();
  fs::resize_file(exact, 1 << 20);

  struct Case {
    fs::path path;
    FileReadLimits limits;
    const char* message;
  };
  // The message has to give the reason as well as the path. The size "64.0 MiB" belongs to the
  // file one byte over, while an exact 64 MiB is written without decimals, so the two can be told
  // apart.
  const std::vector<Case> refused = {
      {fifo, {}, "a FIFO, not a regular file"},
      {"/dev/zero", {}, "a character device, not a regular file"},
      {folder, {}, "cannot read"},
      {big, {}, "64.0 MiB, more than the 64 MiB"},
      {exact, {512 << 10}, "1 MiB, more than the 512 KiB"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.path.string());
    std::string error;
    EXPECT_FALSE(Files::ReadAllText(c.path, &error, c.limits).has_value());
    EXPECT_NE(error.find(c.path.string()), std::string::npos) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
  // The file refused above at 512 KiB is read when the limit equals its size of 1 MiB, so the
  // limit itself is still allowed.
  EXPECT_EQ(Files::ReadAllText(exact, nullptr, {1 << 20}).value_or("").size(), std::size_t{1} << 20);
  EXPECT_EQ(Files::ReadableSize(512), "512 bytes");
  EXPECT_EQ(Files::ReadableSize(64ull << 20), "64 MiB");
  // 3 x 2^29 bytes are 1.5 x 2^30, hence a fraction in the text.
  EXPECT_EQ(Files::ReadableSize(3ull << 29), "1.5 GiB");
}

TEST_F(FilesTest, AReadInsideAFolderRefusesLinksThatLeadOutOfIt) {
  const fs::path data = folder / "data";
  fs::create_directories(data / "sub");
  std::ofstream(folder / "secret.txt") << "secret";
  std::ofstream(data / "sub" / "own.json") << "own";
  fs::create_symlink(folder / "secret.txt", data / "Preferences.json");
  // A relative target counts from the link's own folder, so this link stays inside `data` and may
  // be read.
  fs::create_symlink("sub/own.json", data / "Alias.json");
  // A link to a folder: the paths below go through it, so checking only the last part of a path
  // would not be enough.
  fs::create_symlink("/", data / "root");

  std::string error;
  EXPECT_FALSE(
      Files::ReadAllText(data / "Preferences.json", &error, {FileReadLimits::kDefaultMaxBytes, data}).has_value());
  EXPECT_NE(error.find("outside"), std::string::npos) << error;
  // Leads through the link to "/" and back down to secret.txt, though the path as written begins
  // with `data`. The error names the place it really ends at.
  EXPECT_FALSE(Files::ResolvesInside(data, data / "root" / folder.relative_path() / "secret.txt", &error));
  EXPECT_NE(error.find((folder / "secret.txt").string()), std::string::npos) << error;
  EXPECT_EQ(Files::ReadAllText(data / "Alias.json", &error, {FileReadLimits::kDefaultMaxBytes, data}).value_or(error),
            "own");
  EXPECT_TRUE(Files::ResolvesInside(data, data / "Alias.json"));
  // A file that does not exist yet can still be judged, as is needed before a first write.
  EXPECT_TRUE(Files::ResolvesInside(data, data / "not-yet-there.json"));
  // "subway.json" begins with the letters of "sub" but lies beside it: folders are compared by
  // whole parts of the path, not by leading text.
  EXPECT_FALSE(Files::ResolvesInside(data / "sub", data / "subway.json"));
}

TEST(GuidTest, TextIsLowerCaseEightFourFourFourTwelve) {
  // The fixed 4 marks a random UUID, and the digit that opens the fourth group is 8, 9, a or b for
  // the standard variant.
  const std::regex form("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    const std::string text = Guid::NewGuid().ToString();
    EXPECT_TRUE(std::regex_match(text, form)) << text;
    seen.insert(text);
    EXPECT_EQ(Guid::Parse(text)->ToString(), text);
  }
  EXPECT_EQ(seen.size(), 100u);
  // The last group has 11 digits instead of 12, so there is no value.
  EXPECT_FALSE(Guid::Parse("3f2504e0-4f89-41d3-9a0c-0305e82c330").has_value());
  // Capitals are accepted when parsing, but the text that comes back is lower case.
  EXPECT_EQ(Guid::Parse("3F2504E0-4F89-41D3-9A0C-0305E82C3301")->ToString(), "3f2504e0-4f89-41d3-9a0c-0305e82c3301");
}

TEST(UtcClockTest, CountsMicrosecondsSinceTheEpochAndCanBeFaked) {
  const std::int64_t seconds = static_cast<std::int64_t>(::time(nullptr));
  const std::int64_t now = UtcClock::NowMicroseconds();
  // The two clocks are read one after the other and cut to whole seconds, so a small difference is
  // allowed.
  EXPECT_NEAR(static_cast<double>(now / 1000000), static_cast<double>(seconds), 2.0);
  UtcClock::SetSourceForTests([] { return std::int64_t{1700000000123456}; });
  EXPECT_EQ(UtcClock::NowMicroseconds(), 1700000000123456);
  // The remaining 456 microseconds are cut off.
  EXPECT_EQ(UtcClock::NowMilliseconds(), 1700000000123);
  // The source is shared by the whole process, so the fixed time must not stay in place for later
  // tests.
  UtcClock::SetSourceForTests({});
}

}  // namespace
}  // namespace dreeve
