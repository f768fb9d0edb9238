/*
 * Runs SaveLoadService on real files in a temporary folder. Owners register with a ProgressService
 * under an id; a load reads the files that the filter lists and gives each owner its record, or
 * its own initial state when none was found, while a save collects the owners' records and writes
 * them into one file per group. The owners note their Init, Get and Set calls in one shared log,
 * so the tests can check the order of calls as well as the results. A save that cannot be read
 * triggers a reset: the save files are renamed to end in ".unreadable" and the load carries on.
 * Owners have to be registered before the load, because a later one is handed nothing.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <optional>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "game/game_data/BalanceAsset.h"
#include "game/save_load/DreeveSaveFilter.h"
#include "game/save_load/ForwardJsonProvider.h"
#include "game/save_load/LocalFileManagementProvider.h"
#include "game/save_load/ProgressService.h"
#include "game/save_load/SaveLoadService.h"
#include "game/save_load/SingleFileFilter.h"
#include "game/save_load/records/BackpackStateData.h"
#include "game/save_load/records/ChestSpawnerData.h"
#include "game/save_load/records/PlayerEquipmentStateData.h"
#include "tests/save_load/SaveTestSupport.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/ReadOnlyFolder.h"

namespace SaveLoadTest {
namespace {

using namespace SaveLoad;
using GameData::MaterialStack;
using Script::SaveLoad::StateObjectsData::BackpackStateData;

// The tag has to be the first member of its record, so texts built from this constant put it right
// after the opening brace.
const std::string kBackpackTag = R"("$type": "Script.SaveLoad.StateObjectsData.BackpackStateData, Dreeve")";

// The level serves as a marker: tests give each file a different one and learn from the level an
// owner receives which file its record came from.
std::string BackpackFile(int level) {
  return "{\"StateObjects\": [{" + kBackpackTag + ", \"Level\": " + std::to_string(level) + "}]}";
}

/// The real service on real files in a temporary folder, with recording owners.
class SaveLoadServiceTest : public ::testing::Test {
 protected:
  // Many tests provoke errors on purpose, so console output is turned off; the checks read the
  // messages from `logs` instead.
  void SetUp() override { dreeve::Log::SetConsoleEnabled(false); }

  // ProgressService is given only the raw pointer, so a test has to keep the returned shared_ptr
  // for as long as the owner is to take part. The lambda copies `level` because it runs after this
  // function has returned. Level 1, the default, differs from the levels the tests put in files,
  // so an initial state cannot pass for a loaded record.
  std::shared_ptr<RecordingOwner> Backpack(int level = 1) {
    return std::make_shared<RecordingOwner>("Backpack", log, [level] {
      auto r = std::make_shared<BackpackStateData>();
      r->Level = level;
      r->Content = {MaterialStack("Coin", 5)};
      return r;
    });
  }
  std::shared_ptr<RecordingOwner> Equipment() {
    return std::make_shared<RecordingOwner>("PlayerEquipment", log, [] {
      auto r = std::make_shared<PlayerEquipmentStateData>();
      r->Tools = std::vector<std::string>{"Axe1"};
      return r;
    });
  }
  // The scene name decides the file: a record of scene "L" is saved in Level_L.save, apart from
  // the main save.
  std::shared_ptr<RecordingOwner> Chests(std::string scene) {
    return std::make_shared<RecordingOwner>(
        "ChestSpawner", log, [scene] { return std::make_shared<ChestSpawnerData>(scene, std::vector<ChestData>{}); });
  }

  // Expects the load to be finished when the call returns, as nothing here would drive a pending
  // task. GetResult rethrows what the load threw, so a failed load fails the test. The assertion
  // leaves only this helper, not the test that called it.
  void Load() {
    auto task = service->LoadProgressAsync(nullptr);
    ASSERT_TRUE(task.IsCompleted());
    task.GetResult();
  }

  // Members are built in the order of their declaration, so the folder has to stand before the
  // filter that takes its path, and progress, json, storage and filter before the service that is
  // built from them.
  TempFolder folder;
  // Shared by the owners of a test, which makes the order of calls between two owners visible, not
  // just the order within one.
  std::vector<std::string> log;
  std::shared_ptr<ProgressService> progress = std::make_shared<ProgressService>();
  std::shared_ptr<DreeveSaveFilter> filter = std::make_shared<DreeveSaveFilter>(folder.Path());
  ForwardJsonProvider json;
  LocalFileManagementProvider storage;
  std::shared_ptr<SaveLoadService> service = std::make_shared<SaveLoadService>(*progress, json, storage, *filter);
  // Messages pile up over the whole test, so a test that loops over cases clears them before each
  // load for its counts to hold.
  dreeve::LogCapture logs;
};

// An owner without a record is told to initialise, is asked for the resulting record, and is
// handed that record through the same Set call a loaded one would take. The three steps finish for
// one owner before the next one begins.
TEST_F(SaveLoadServiceTest, WithoutSaveFilesEveryOwnerAdoptsItsInitialState) {
  auto backpack = Backpack();
  auto equipment = Equipment();
  progress->RegisterHaveStateObject("Backpack", backpack.get());
  progress->RegisterHaveStateObject("PlayerEquipment", equipment.get());
  Load();
  EXPECT_EQ(log, (std::vector<std::string>{"Backpack:Init", "Backpack:Get", "Backpack:Set", "PlayerEquipment:Init",
                                           "PlayerEquipment:Get", "PlayerEquipment:Set"}));
  ASSERT_EQ(backpack->received.size(), 1u);
  EXPECT_TRUE(std::dynamic_pointer_cast<BackpackStateData>(backpack->received[0]));
}

// Both files are read although no owner for the chest record is registered yet, and that spare
// record causes no error.
TEST_F(SaveLoadServiceTest, OwnersGetTheirRecordsInRegistrationOrderAndLateOwnersNothing) {
  folder.Write("MainSave.save", Fixture("MainSave.save"));
  folder.Write("Level_Other.save",
               R"({"StateObjects": [{"$type": "ChestSpawnerData, Dreeve", "SceneName": "Other"}]})");
  auto backpack = Backpack();
  auto equipment = Equipment();
  progress->RegisterHaveStateObject("Backpack", backpack.get());
  progress->RegisterHaveStateObject("PlayerEquipment", equipment.get());
  Load();
  // Only Set appears: an owner whose record was found is neither initialised nor asked for its
  // state.
  EXPECT_EQ(log, (std::vector<std::string>{"Backpack:Set", "PlayerEquipment:Set"}));
  auto b = std::dynamic_pointer_cast<BackpackStateData>(backpack->received.at(0));
  ASSERT_TRUE(b);
  EXPECT_EQ(b->Level, 2);
  auto e = std::dynamic_pointer_cast<PlayerEquipmentStateData>(equipment->received.at(0));
  ASSERT_TRUE(e && e->Tools);
  EXPECT_EQ(*e->Tools, (std::vector<std::string>{"Axe1", "Shovel1"}));

  // The chest spawner registers after the one load: it is never handed its record.
  auto chests = Chests("Other");
  progress->RegisterHaveStateObject("ChestSpawner", chests.get());
  EXPECT_TRUE(chests->received.empty());
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(SaveLoadServiceTest, TheFirstFileInNameOrderWinsBetweenTwoRecordsOfOneId) {
  // Written in the opposite order of their names, so the file system's own order cannot decide.
  folder.Write("Zeta.save", BackpackFile(9));
  folder.Write("MainSave.save", BackpackFile(3));
  folder.Write("Alpha.save", BackpackFile(7));
  // The list holds full paths sorted by file name, and the choice between two records of one id
  // rests on that order.
  EXPECT_EQ(filter->GetAllFilesToRead(),
            (std::vector<std::string>{folder.Path() + "/Alpha.save", folder.Path() + "/MainSave.save",
                                      folder.Path() + "/Zeta.save"}));
  auto backpack = Backpack();
  progress->RegisterHaveStateObject("Backpack", backpack.get());
  Load();
  // Alpha.save is read first and holds 7. The levels 3 and 9 from the later files are dropped
  // without an error.
  EXPECT_EQ(std::dynamic_pointer_cast<BackpackStateData>(backpack->received.at(0))->Level, 7);
}

// Each row damages the middle one of three saves, so the test covers what was read before the
// damage, the damaged file itself and what would have come after it.
TEST_F(SaveLoadServiceTest, AnUnreadableFileResetsTheProgressAndTheLoadGoesOn) {
  const std::vector<std::pair<const char*, std::string>> unreadable = {
      {"a single brace", "{"},
      {"a null record", R"({"StateObjects": [null]})"},
      {"a member of the wrong kind", "{\"StateObjects\": [{" + kBackpackTag + R"(, "Level": "high"}]})"},
      {"an unknown type", R"({"StateObjects": [{"$type": "Nothing, Dreeve"}]})"},
  };
  for (const auto& [what, text] : unreadable) {
    SCOPED_TRACE(what);
    // The rows share one fixture, so the calls and messages of the row before have to go, or the
    // exact counts below would grow.
    log.clear();
    logs.Clear();
    folder.Write("Level_A.save", BackpackFile(4));  // read before the damaged file
    folder.Write("Level_B.save", text);
    folder.Write("MainSave.save", BackpackFile(5));  // read after it: gone by then
    // Neither this file nor notes.txt counts as a save for the filter, so a reset has to leave
    // both in place under their own names.
    folder.Write("PlayerProfile.json", R"({"UserId": "u1"})");
    folder.Write("notes.txt", "keep");
    auto backpack = Backpack();
    // Registering again under the same id puts this row's owner in the place of the previous one,
    // which ended with its loop pass.
    progress->RegisterHaveStateObject("Backpack", backpack.get());
    Load();
    EXPECT_EQ(logs.Count(dreeve::LogLevel::Error, "Level_B.save"), 1);
    EXPECT_EQ(logs.Count(dreeve::LogLevel::Info, "Reseting progress"), 1);
    // Every save file is out of the game's reach, kept under a name that is never read back.
    EXPECT_EQ(folder.Names(),
              (std::vector<std::string>{"Level_A.save.unreadable", "Level_B.save.unreadable",
                                        "MainSave.save.unreadable", "PlayerProfile.json", "notes.txt"}));
    EXPECT_EQ(filter->GetAllFilesToRead(), std::vector<std::string>{});
    // The text is kept as it was, damage included, so the player's data can still be recovered by
    // hand.
    EXPECT_EQ(folder.Read("Level_B.save.unreadable"), text);
    EXPECT_EQ(folder.Read("MainSave.save.unreadable"), BackpackFile(5));
    EXPECT_EQ(folder.Read("PlayerProfile.json"), R"({"UserId": "u1"})");
    for (const char* kept : {"Level_A.save.unreadable", "Level_B.save.unreadable", "MainSave.save.unreadable"})
      EXPECT_EQ(logs.Count(dreeve::LogLevel::Warning, folder.File(kept)), 1) << kept;
    ASSERT_EQ(backpack->received.size(), 1u);
    // Level 4 came from Level_A.save before the damage was met. The record stays although its file
    // has been set aside, so the owner does not fall back to its initial level 1.
    EXPECT_EQ(std::dynamic_pointer_cast<BackpackStateData>(backpack->received[0])->Level, 4);
    for (const char* kept : {"Level_A.save.unreadable", "Level_B.save.unreadable", "MainSave.save.unreadable"})
      std::filesystem::remove(folder.File(kept));
  }
}

// One kept copy exists per file name. It survives a launch without damage and is replaced only
// when a reset sets aside a file of the same name again.
TEST_F(SaveLoadServiceTest, TheFilesOfTheLastResetAreKeptAndThoseOfTheOneBeforeReplaced) {
  folder.Write("MainSave.save", "{ first damage");
  auto backpack = Backpack();
  progress->RegisterHaveStateObject("Backpack", backpack.get());
  Load();
  EXPECT_EQ(folder.Read("MainSave.save.unreadable"), "{ first damage");

  // The next launch reads nothing kept, writes a save, and that save is damaged again.
  ProgressService next;
  // A second service with its own ProgressService stands for a new launch: it knows nothing that
  // the first load left in memory and sees only the folder.
  SaveLoadService again(next, json, storage, *filter);
  auto backpackAgain = Backpack();
  next.RegisterHaveStateObject("Backpack", backpackAgain.get());
  auto load = again.LoadProgressAsync(nullptr);
  ASSERT_TRUE(load.IsCompleted());
  load.GetResult();
  // The messages were not cleared, so a count still at 1 means that the second load reset nothing;
  // the kept file was not read.
  EXPECT_EQ(logs.Count(dreeve::LogLevel::Info, "Reseting progress"), 1);
  ASSERT_EQ(backpackAgain->received.size(), 1u);
  EXPECT_EQ(log.back(), "Backpack:Set");
  folder.Write("MainSave.save", "{ second damage");
  // This load meets new damage under the same name, so its reset has to put the new file over the
  // copy kept from the first.
  auto third = service->LoadProgressAsync(nullptr);
  ASSERT_TRUE(third.IsCompleted());
  EXPECT_EQ(folder.Read("MainSave.save.unreadable"), "{ second damage");
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"MainSave.save.unreadable"}));
}

TEST_F(SaveLoadServiceTest, TheSingleFileFilterKeepsItsFileTooAndMissesNothingWithoutOne) {
  PersistentDataPathSingleFileFilter single(folder.Path());
  folder.Write("saveFile.json", "{");
  // Despite its name, this call renames the file and keeps its content; the load tests see the
  // same ending after a reset.
  single.DeleteAllFiles();
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"saveFile.json.unreadable"}));
  EXPECT_EQ(folder.Read("saveFile.json.unreadable"), "{");
  single.DeleteAllFiles();  // nothing to keep
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"saveFile.json.unreadable"}));
}

// A well-formed save can still be refused: here the text is fine, but its material is unknown to
// the balance.
TEST_F(SaveLoadServiceTest, AMaterialTheBalanceNoLongerHasTakesTheResetPath) {
  GameData::BalanceAsset balance;
  ForwardJsonProvider checked(&balance);
  // The fixture's own provider was built without a balance and would accept Coin, so the service
  // is replaced by one that uses the checking provider.
  service = std::make_shared<SaveLoadService>(*progress, checked, storage, *filter);
  folder.Write("MainSave.save", Fixture("MainSave.save"));  // holds Coin, which this balance lacks
  auto backpack = Backpack();
  progress->RegisterHaveStateObject("Backpack", backpack.get());
  Load();
  EXPECT_TRUE(logs.Contains("material 'Coin' is not in the balance"));
  EXPECT_FALSE(folder.Exists("MainSave.save"));
  EXPECT_EQ(folder.Read("MainSave.save.unreadable"), Fixture("MainSave.save"));
  // No other file was read before the refused one, so there is no record to hand over and the
  // owner goes through Init, Get and Set.
  EXPECT_EQ(log, (std::vector<std::string>{"Backpack:Init", "Backpack:Get", "Backpack:Set"}));
}

// The serializer of the game, running out of memory on one file (as a save of hundreds of
// megabytes once made it).
class ExhaustingSerializer final : public ISerializeProvider<std::string> {
 public:
  // Holds only a reference, so the real provider has to outlive this one; in the test below it is
  // a member of the fixture.
  explicit ExhaustingSerializer(const ISerializeProvider<std::string>& real) : real_(real) {}
  std::shared_ptr<StateContainer> DeserializeContainer(const std::string& data) const override {
    // The marker word in the text selects the file that fails; other texts go on to the real
    // provider. Throwing bad_alloc directly gives the failure without using up memory.
    if (data.find("exhausting") != std::string::npos) throw std::bad_alloc();
    return real_.DeserializeContainer(data);
  }
  std::string SerializeContainer(const StateContainer* container) const override {
    return real_.SerializeContainer(container);
  }

 private:
  const ISerializeProvider<std::string>& real_;
};

// Not only damaged text: whatever keeps a save from being read takes the reset path, with an
// error naming the file, instead of ending the start-up for good.
TEST_F(SaveLoadServiceTest, AFileThatCannotBeReadForAnyReasonTakesTheResetPathNamingIt) {
  ExhaustingSerializer exhausting(json);
  service = std::make_shared<SaveLoadService>(*progress, exhausting, storage, *filter);
  // Only the unique path is taken from the temporary folder, whose object ends with this
  // statement. The file is placed beside it, outside the save folder, and has to be removed by
  // hand further down.
  const std::string outside = dreeve::test::TempFolder("dreeve-outside").Path().string() + ".save";
  std::ofstream(outside) << BackpackFile(9);
  const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> cases = {
      {"memory runs out", [&](const std::string& file) { std::ofstream(file) << R"({"exhausting": 1})"; }},
      {"a link out of the folder", [&](const std::string& file) { std::filesystem::create_symlink(outside, file); }},
      {"larger than the limit",
       [&](const std::string& file) {
         // The file begins with a readable record and is then extended to one byte past the limit,
         // so that it has to be refused for its size and not first for its text.
         std::ofstream(file) << BackpackFile(9);
         std::filesystem::resize_file(file, LocalFileManagementProvider::kMaxSaveFileBytes + 1);
       }},
  };
  // Matched with the cases above by index, so a new case needs its message at the same place.
  const std::vector<std::string> messages = {"not enough memory", "outside", "more than the 64 MiB"};
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].first);
    log.clear();
    logs.Clear();
    folder.Write("Level_A.save", BackpackFile(4));
    cases[i].second(folder.File("Level_B.save"));
    folder.Write("MainSave.save", BackpackFile(5));
    auto backpack = Backpack();
    progress->RegisterHaveStateObject("Backpack", backpack.get());
    Load();
    // One error for the file and one for the cause: the player's log has to say both which file
    // failed and why, without repeating itself.
    EXPECT_EQ(logs.Count(dreeve::LogLevel::Error, folder.File("Level_B.save")), 1);
    EXPECT_EQ(logs.Count(dreeve::LogLevel::Error, messages[i]), 1);
    EXPECT_EQ(logs.Count(dreeve::LogLevel::Info, "Reseting progress"), 1);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"Level_A.save.unreadable", "Level_B.save.unreadable",
                                                        "MainSave.save.unreadable"}));
    ASSERT_EQ(backpack->received.size(), 1u);
    EXPECT_EQ(std::dynamic_pointer_cast<BackpackStateData>(backpack->received[0])->Level, 4);
    // Removes what the reset kept, so that the next case starts in an empty folder and its exact
    // list of names holds.
    for (const std::string& name : folder.Names()) std::filesystem::remove(folder.File(name));
  }
  EXPECT_EQ(TempFolder::ReadFile(outside), BackpackFile(9)) << "the file the link led to is untouched";
  std::filesystem::remove(outside);

  // A FIFO is no save file: it is not listed, so nothing waits for a writer.
  ASSERT_EQ(::mkfifo(folder.File("Level_B.save").c_str(), 0600), 0);
  folder.Write("MainSave.save", BackpackFile(5));
  logs.Clear();
  auto backpack = Backpack();
  progress->RegisterHaveStateObject("Backpack", backpack.get());
  Load();
  // Skipping the FIFO is not a failure, so the other save is read as usual and its level 5
  // arrives.
  EXPECT_EQ(logs.Count(dreeve::LogLevel::Info, "Reseting progress"), 0);
  ASSERT_EQ(backpack->received.size(), 1u);
  EXPECT_EQ(std::dynamic_pointer_cast<BackpackStateData>(backpack->received[0])->Level, 5);
}

// The table of bad input of a save file, planted as "MainSave.save" beside a good level save. Each
// row either reads (nothing to read, or a byte-order mark), or takes the reset path with an error
// naming the file and the member, both files kept whole under the kept names, or is no regular
// file and is left alone with a warning naming it. None crashes, blocks or reads outside the
// folder, and the records read before stay.
TEST_F(SaveLoadServiceTest, EveryHostileSaveFileIsReadResetWithItsDataKeptOrLeftAlone) {
  using dreeve::test::HostileFile;
  // Reads means no reset and no warning, Resets means both files are renamed, and LeftAlone means
  // a warning while both names stay as they are.
  enum class Outcome { Reads, Resets, LeftAlone };
  struct Row {
    HostileFile file;
    Outcome outcome;
    std::string message;  // in the error of a reset, the warning of a file left alone
  };
  const std::string tag = kBackpackTag;
  // Level 5 differs from the 4 in Level_A.save. The owner is expected to receive 4 in each row,
  // since the first file by name wins, even where this text reads well.
  const std::string good = BackpackFile(5);
  // Built once for two rows: as the root and as the list of records. In both, the reader is
  // expected to report a wrong kind near the top instead of running out of stack on 100,000
  // levels.
  const std::string deep = HostileFile::Nested(100000);
  const dreeve::test::TempFolder outside("dreeve-save-outside");
  std::ofstream(outside / "elsewhere.save") << good;
  // Shortens the rows that are plain text; the rows with a huge file, a link, a folder, a FIFO or
  // a device build their HostileFile directly.
  const auto text = [](const char* name, std::string body, Outcome outcome, std::string message) {
    return Row{HostileFile::Text(name, std::move(body)), outcome, std::move(message)};
  };
  // 4294967296 is 2 to the power of 32 and would become 0 if it were cut to 32 bits, so it has to
  // be reported as out of range. 1e400 exceeds even a double, whose maximum is about 1.8e308, and
  // is already refused as JSON. NaN and Infinity are not JSON tokens, so those rows fail there
  // too.
  const std::vector<Row> rows = {
      text("empty", "", Outcome::Reads, ""),
      text("blank", " \n\t ", Outcome::Reads, ""),
      text("null", "null", Outcome::Reads, ""),
      text("a byte-order mark", HostileFile::WithByteOrderMark(good), Outcome::Reads, ""),
      text("truncated", HostileFile::Truncated(good), Outcome::Resets, "not well-formed JSON"),
      text("not JSON", "StateObjects: none", Outcome::Resets, "not well-formed JSON"),
      text("the wrong root kind", "[1, 2]", Outcome::Resets, "expected an object, got a list"),
      text("a wrong kind of a field", "{\"StateObjects\": [{" + tag + ", \"Level\": \"two\"}]}", Outcome::Resets,
           "StateObjects[0].Level: expected a whole number, got text"),
      text("a number beyond 32 bits", "{\"StateObjects\": [{" + tag + ", \"Level\": 4294967296}]}", Outcome::Resets,
           "StateObjects[0].Level: number out of range"),
      text("a number beyond 64 bits", "{\"StateObjects\": [{" + tag + ", \"Level\": 1e400}]}", Outcome::Resets,
           "not well-formed JSON"),
      text("a NaN token", "{\"StateObjects\": [{" + tag + ", \"Level\": NaN}]}", Outcome::Resets,
           "not well-formed JSON"),
      text("an Infinity token", "{\"StateObjects\": [{" + tag + ", \"Level\": -Infinity}]}", Outcome::Resets,
           "not well-formed JSON"),
      text("nested 100,000 deep", deep, Outcome::Resets, "expected an object, got a list"),
      text("records nested 100,000 deep", "{\"StateObjects\": " + deep + "}", Outcome::Resets,
           "StateObjects[0]: expected an object, got a list"),
      text("invalid UTF-8", "{\"StateObjects\": [{" + tag + ", \"Id\": \"\xFF\xFE\"}]}", Outcome::Resets,
           "not well-formed JSON"),
      text("a member given twice", "{\"StateObjects\": [{" + tag + ", \"Level\": 2, \"level\": 3}]}", Outcome::Resets,
           "StateObjects[0].level: the member 'level' is given twice"),
      text("an unknown type tag", R"({"StateObjects": [{"$type": "Nope, Dreeve", "Level": 2}]})", Outcome::Resets,
           "StateObjects[0].$type: unknown record type 'Nope, Dreeve'"),
      {HostileFile::Huge(good), Outcome::Resets, "more than the 64 MiB"},
      {HostileFile::LinkTo(outside / "elsewhere.save"), Outcome::Resets, "outside"},
      {HostileFile::Folder(), Outcome::LeftAlone, "is a folder, not a regular file"},
      {HostileFile::Fifo(), Outcome::LeftAlone, "is a FIFO, not a regular file"},
      {HostileFile::Device(), Outcome::LeftAlone, "is a character device, not a regular file"},
  };
  const std::string mainSave = folder.File("MainSave.save");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file.name);
    // An earlier row can have left a folder or a special file under the save's name, so remove_all
    // is used, which also takes folders with content.
    for (const std::string& name : folder.Names()) std::filesystem::remove_all(folder.File(name));
    folder.Write("Level_A.save", BackpackFile(4));
    row.file.plant(mainSave);
    // symlink_status looks at the entry itself and does not follow a link. Only a regular file is
    // read for the later comparison, because reading a FIFO would block and reading a link would
    // give the content of its target.
    const auto planted = std::filesystem::symlink_status(mainSave).type() == std::filesystem::file_type::regular
                             ? std::optional<std::string>(folder.Read("MainSave.save"))
                             : std::nullopt;
    logs.Clear();
    auto backpack = Backpack();
    progress->RegisterHaveStateObject("Backpack", backpack.get());
    Load();
    // The level save, first by name, is read whatever follows.
    ASSERT_FALSE(backpack->received.empty());
    EXPECT_EQ(std::dynamic_pointer_cast<BackpackStateData>(backpack->received[0])->Level, 4);
    const int resets = logs.Count(dreeve::LogLevel::Info, "Reseting progress");
    switch (row.outcome) {
      case Outcome::Reads:
        EXPECT_EQ(resets, 0);
        // A file that simply holds nothing is no cause for a message, so even a warning would fail
        // these rows.
        EXPECT_EQ(logs.Count(dreeve::LogLevel::Warning) + logs.Count(dreeve::LogLevel::Error), 0);
        EXPECT_EQ(folder.Names(), (std::vector<std::string>{"Level_A.save", "MainSave.save"}));
        break;
      case Outcome::Resets:
        EXPECT_EQ(resets, 1);
        EXPECT_EQ(logs.Count(dreeve::LogLevel::Error, mainSave), 1);
        EXPECT_EQ(logs.Count(dreeve::LogLevel::Error, row.message), 1);
        EXPECT_EQ(folder.Names(), (std::vector<std::string>{"Level_A.save.unreadable", "MainSave.save.unreadable"}));
        EXPECT_EQ(folder.Read("Level_A.save.unreadable"), BackpackFile(4));
        // Files below 1 MiB are compared in full. The huge one is checked by its size alone,
        // 200,000,000 bytes, which is well above the limit of 64 MiB or 67,108,864 bytes. For a
        // link nothing was planted to compare, and neither branch runs.
        if (planted && planted->size() < (1u << 20)) {
          EXPECT_EQ(folder.Read("MainSave.save.unreadable"), *planted);
        } else if (planted) {
          EXPECT_EQ(std::filesystem::file_size(folder.File("MainSave.save.unreadable")), 200'000'000u);
        }
        break;
      case Outcome::LeftAlone:
        EXPECT_EQ(resets, 0);
        // The message has to name the path, so that someone who misses a save can find the entry
        // that stands in its place.
        EXPECT_EQ(logs.Count(dreeve::LogLevel::Warning, mainSave), 1);
        EXPECT_EQ(logs.Count(dreeve::LogLevel::Warning, row.message), 1);
        EXPECT_EQ(folder.Names(), (std::vector<std::string>{"Level_A.save", "MainSave.save"}));
        break;
    }
  }
  EXPECT_EQ(TempFolder::ReadFile((outside / "elsewhere.save").string()), good) << "the file a link led to is untouched";
}

// The empty file comes first by name, so the level 6 from MainSave.save shows that the load went
// on past a file that gave no container.
TEST_F(SaveLoadServiceTest, AnEmptyFileContributesNothingAndResetsNothing) {
  folder.Write("Level_A.save", "");
  folder.Write("MainSave.save", BackpackFile(6));
  auto backpack = Backpack();
  progress->RegisterHaveStateObject("Backpack", backpack.get());
  Load();
  EXPECT_TRUE(folder.Exists("Level_A.save"));
  EXPECT_EQ(std::dynamic_pointer_cast<BackpackStateData>(backpack->received.at(0))->Level, 6);
}

// A failing owner differs from a failing file: there is no reset, and the exception ends the load.
TEST_F(SaveLoadServiceTest, AnOwnerThatFailsToAdoptEndsTheLoadBeforeTheOthers) {
  auto backpack = Backpack();
  auto equipment = Equipment();
  backpack->failSet = true;
  progress->RegisterHaveStateObject("Backpack", backpack.get());
  progress->RegisterHaveStateObject("PlayerEquipment", equipment.get());
  // The call itself does not throw. The failure sits in the task and comes out at GetResult, which
  // is why Load() is not used here.
  auto task = service->LoadProgressAsync(nullptr);
  EXPECT_TRUE(task.IsFaulted());
  EXPECT_THROW(task.GetResult(), std::runtime_error);
  // The equipment was registered after the failing owner, and owners are served in that order, so
  // it is never reached.
  EXPECT_TRUE(equipment->received.empty());
}

// A save touches only the files whose groups it has records for. The other level's file is not
// even valid JSON, which shows that saving neither reads nor rewrites it.
TEST_F(SaveLoadServiceTest, SavingWritesOneFilePerGroupAndLeavesOtherLevelsAlone) {
  folder.Write("Level_Other.save", "untouched");
  auto backpack = Backpack(2);
  auto chests = Chests("TestScene_Creative");
  progress->RegisterHaveStateObject("Backpack", backpack.get());
  progress->RegisterHaveStateObject("ChestSpawner", chests.get());
  service->SaveProgress();
  EXPECT_EQ(folder.Names(),
            (std::vector<std::string>{"Level_Other.save", "Level_TestScene_Creative.save", "MainSave.save"}));
  EXPECT_EQ(folder.Read("Level_Other.save"), "untouched");
  const std::string main = folder.Read("MainSave.save");
  EXPECT_NE(main.find("\"Level\": 2"), std::string::npos);
  // Each record goes into one file only. A chest record in the main save as well would give two
  // records with one id, and the file order would decide between them at the next load.
  EXPECT_EQ(main.find("ChestSpawner"), std::string::npos);
  EXPECT_NE(folder.Read("Level_TestScene_Creative.save").find("\"Id\": \"ChestSpawner\""), std::string::npos);
}

// A save that cannot be written keeps the file as it was and fails once, naming it; the files that
// can be written still are, and the next save that can be written writes what the game holds then.
// A data folder removed while the game runs is made again.
TEST_F(SaveLoadServiceTest, AFileThatCannotBeWrittenKeepsItsPreviousContentAndTheNextSaveWritesIt) {
  const std::string mainSave = folder.File("MainSave.save");
  const std::string levelSave = folder.File("Level_TestScene_Creative.save");
  struct Case {
    const char* name;
    std::function<std::function<void()>()> fault;  // makes the fault, gives what undoes it
    bool mainWritten, levelWritten;                // by the save under the fault
    const char* error;                             // in the one failure, when a file was not written
  };
  const std::vector<Case> cases = {
      {"a read-only data folder",
       [&] {
         // A std::function needs a callable that can be copied, so the guard is held by a
         // shared_ptr; the undo drops it, which ends the read-only state.
         auto readOnly = std::make_shared<dreeve::test::ReadOnlyFolder>(folder.Path());
         return [readOnly]() mutable { readOnly.reset(); };
       },
       false, false, "Permission denied"},
      {"a folder in place of the save",
       [&] {
         // A file cannot be renamed onto a folder, so only the main save fails here while the
         // level save beside it still goes through.
         std::filesystem::remove(mainSave);
         std::filesystem::create_directories(mainSave + "/inside");
         return [&] { std::filesystem::remove_all(mainSave); };
       },
       false, true, "Is a directory"},
      {"the data folder removed",
       [&] {
         // There is nothing to undo, because the save itself is expected to make the folder again
         // and write both files.
         std::filesystem::remove_all(folder.Path());
         return [] {};
       },
       true, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto chests = Chests("TestScene_Creative");
    progress->RegisterHaveStateObject("ChestSpawner", chests.get());
    auto before = Backpack(2);
    progress->RegisterHaveStateObject("Backpack", before.get());
    // Writes both files without a fault first, so that there is earlier content to compare with.
    service->SaveProgress();
    const std::string previousMain = folder.Read("MainSave.save");
    const std::string previousLevel = folder.Read("Level_TestScene_Creative.save");
    ASSERT_NE(previousMain.find("\"Level\": 2"), std::string::npos);

    // Without its level save, whether the save under the fault writes that file shows.
    std::filesystem::remove(levelSave);
    // The fault has to come after the good save and the removal above, since a read-only folder
    // would stop both.
    const std::function<void()> undo = c.fault();
    auto during = Backpack(3);
    progress->RegisterHaveStateObject("Backpack", during.get());
    if (c.mainWritten) {
      // A missing folder is repaired in passing and must not reach the caller as an error.
      EXPECT_NO_THROW(service->SaveProgress());
    } else {
      try {
        service->SaveProgress();
        ADD_FAILURE() << "the save did not fail";
      } catch (const std::runtime_error& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find(mainSave), std::string::npos) << what;
        EXPECT_NE(what.find(c.error), std::string::npos) << what;
        // The one exception lists exactly the files that were not written: both for the read-only
        // folder, only the main save when a folder stands in its place.
        EXPECT_EQ(what.find(levelSave) != std::string::npos, !c.levelWritten) << what;
      }
    }
    // What stood there before the failed save still does (under a folder in its place, the folder).
    if (!c.mainWritten && std::filesystem::is_regular_file(mainSave)) {
      EXPECT_EQ(folder.Read("MainSave.save"), previousMain);
    }
    undo();
    // Checked after the undo, and the level save was removed before the fault, so the file can
    // only exist if the faulty save wrote it.
    EXPECT_EQ(std::filesystem::exists(levelSave), c.levelWritten);
    // A failed write must not leave its temporary file behind, or each failure would add one to
    // the player's folder.
    for (const std::string& name : folder.Names()) EXPECT_FALSE(name.ends_with(".tmp")) << name;

    // The next save writes what the game holds now.
    auto after = Backpack(4);
    progress->RegisterHaveStateObject("Backpack", after.get());
    service->SaveProgress();
    EXPECT_NE(folder.Read("MainSave.save").find("\"Level\": 4"), std::string::npos);
    // The chest owner was not changed between the saves, so the rewritten level file has to match
    // the first one byte for byte.
    EXPECT_EQ(folder.Read("Level_TestScene_Creative.save"), previousLevel);
  }
}

// One owner that cannot give its record must not cost the player that record, nor the records of
// the other owners.
TEST_F(SaveLoadServiceTest, AnOwnerWhoseRecordFailsKeepsItsLastRecordAndTheOthersAreWritten) {
  folder.Write("MainSave.save", BackpackFile(8));
  auto backpack = Backpack(3);
  auto equipment = Equipment();
  auto chests = Chests("L");
  progress->RegisterHaveStateObject("Backpack", backpack.get());
  progress->RegisterHaveStateObject("PlayerEquipment", equipment.get());
  progress->RegisterHaveStateObject("ChestSpawner", chests.get());
  Load();
  // From here on the owner throws when it is asked for its record. The service logs that and
  // writes the record it loaded, so the file keeps level 8 and not the 3 this owner would have
  // given.
  backpack->failGet = true;
  service->SaveProgress();
  EXPECT_EQ(logs.Count(dreeve::LogLevel::Error, "'Backpack' failed"), 1);
  const std::string main = folder.Read("MainSave.save");
  EXPECT_NE(main.find("\"Level\": 8"), std::string::npos) << main;  // the loaded record, not lost
  EXPECT_NE(main.find("PlayerEquipment"), std::string::npos);
  EXPECT_TRUE(folder.Exists("Level_L.save"));
}

// Scene names come out of records and end up in file names, so each is checked before a path is
// used. The first five are refused for their characters, the 300 letters for their length, which
// gives the counts 5 and 1 below.
TEST_F(SaveLoadServiceTest, ASceneNameThatIsNoFileNameNeverReachesTheFileSystem) {
  const std::vector<std::string> bad = {"../../escape", "a/b", "a\\b", "tab\there", "what?", std::string(300, 'x')};
  auto backpack = Backpack();
  progress->RegisterHaveStateObject("Backpack", backpack.get());
  std::vector<std::shared_ptr<RecordingOwner>> owners;
  int i = 0;
  for (const auto& name : bad) {
    owners.push_back(Chests(name));
    // Each owner gets an id of its own, because a second registration under one id would replace
    // the first and only the last bad name would be tried. The vector keeps the owners alive until
    // the save.
    progress->RegisterHaveStateObject("Chests" + std::to_string(i++), owners.back().get());
  }
  service->SaveProgress();
  // A refused name costs only its own file; the main save is still written and SaveProgress does
  // not throw.
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"MainSave.save"}));
  EXPECT_FALSE(
      std::filesystem::exists(std::filesystem::path(folder.Path()).parent_path().parent_path() / "escape.save"));
  EXPECT_EQ(logs.Count(dreeve::LogLevel::Error, "not a valid file name"), 5);
  EXPECT_EQ(logs.Count(dreeve::LogLevel::Error, "too long"), 1);
  // An empty scene name is a valid level file: "Level_.save".
  auto unnamed = Chests("");
  progress->RegisterHaveStateObject("Unnamed", unnamed.get());
  service->SaveProgress();
  EXPECT_TRUE(folder.Exists("Level_.save"));
}

TEST_F(SaveLoadServiceTest, AnInterruptedWriteLeavesTheOldSaveWhole) {
  auto backpack = Backpack(2);
  progress->RegisterHaveStateObject("Backpack", backpack.get());
  service->SaveProgress();
  const std::string before = folder.Read("MainSave.save");
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"MainSave.save"}));  // no temporary file left

  // The write stops after the temporary file is written and flushed, before the rename.
  std::string temporary;
  // The hook runs after the temporary file is complete and before it takes the save's name.
  // Throwing there stands for a crash at the moment when both the old and the new content are on
  // disk.
  dreeve::Files::SetBeforeRenameHookForTests([&](const std::filesystem::path& t) {
    temporary = t.string();
    throw std::runtime_error("power lost");
  });
  auto other = Backpack(9);
  progress->RegisterHaveStateObject("Backpack", other.get());
  EXPECT_THROW(service->SaveProgress(), std::runtime_error);
  // The hook is shared by the whole process, so it has to be removed or later saves would also
  // fail, in this test and in others.
  dreeve::Files::SetBeforeRenameHookForTests({});
  EXPECT_EQ(folder.Read("MainSave.save"), before);
  // The filter picks saves by the end of their name, so a leftover file must not end in ".save".
  EXPECT_FALSE(temporary.ends_with(".save")) << temporary;
  // Whatever a crash leaves under the temporary name is no save file: a load does not read it.
  folder.Write(std::filesystem::path(temporary).filename().string(), "{");
  EXPECT_EQ(filter->GetAllFilesToRead(), (std::vector<std::string>{folder.File("MainSave.save")}));
}

TEST_F(SaveLoadServiceTest, SavedFilesLoadBackIntoTheSameRecords) {
  auto backpack = Backpack(4);
  auto equipment = Equipment();
  progress->RegisterHaveStateObject("Backpack", backpack.get());
  progress->RegisterHaveStateObject("PlayerEquipment", equipment.get());
  service->SaveProgress();
  // The save above logged a Get for each owner; clearing leaves only the calls of the load.
  log.clear();
  Load();
  EXPECT_EQ(log, (std::vector<std::string>{"Backpack:Set", "PlayerEquipment:Set"}));
  auto b = std::dynamic_pointer_cast<BackpackStateData>(backpack->received.at(0));
  EXPECT_EQ(b->Level, 4);
  // Comparing the whole list covers the material and its amount, and would also show a duplicated
  // stack.
  EXPECT_EQ(b->Content, (std::vector<MaterialStack>{{"Coin", 5}}));
}

TEST_F(SaveLoadServiceTest, ADestroyedOwnerThatNeverUnregisteredIsSkipped) {
  auto equipment = Equipment();
  {
    // The inner scope ends the owner while its registration stays, so both the save and the load
    // below come across an id whose owner is gone.
    auto backpack = Backpack();
    progress->RegisterHaveStateObject("Backpack", backpack.get());
  }
  progress->RegisterHaveStateObject("PlayerEquipment", equipment.get());
  service->SaveProgress();
  Load();
  // Neither Get nor Set was called for the lost backpack, and the owner registered after it was
  // still served in both steps.
  EXPECT_EQ(log, (std::vector<std::string>{"PlayerEquipment:Get", "PlayerEquipment:Set"}));
}

TEST_F(SaveLoadServiceTest, ReadingDropsAByteOrderMark) {
  // Some editors put the three bytes EF BB BF in front of UTF-8 text. They are not part of the
  // JSON and have to go before parsing, or a save edited by hand would be reset.
  folder.Write("MainSave.save", "\xEF\xBB\xBF" + BackpackFile(3));
  auto backpack = Backpack();
  progress->RegisterHaveStateObject("Backpack", backpack.get());
  Load();
  // Level 3 can only come from the file, since the owner's initial state has level 1.
  EXPECT_EQ(std::dynamic_pointer_cast<BackpackStateData>(backpack->received.at(0))->Level, 3);
}

}  // namespace
}  // namespace SaveLoadTest
