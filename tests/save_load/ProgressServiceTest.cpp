/*
 * Checks how game state is collected from registered owners, handed back on load, ordered by
 * priority and written as text. Owners register under an id; GetAllStateObjects asks them for
 * records and fills the save cache, while UpdateStateAsync gives loaded records out and keeps that
 * list separately. Most tests share one string log between recording owners, which add a ":Get" or
 * ":Set" entry, so a test can compare the exact order of calls. Owners and receivers are
 * registered by raw pointer.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/OperationCanceledException.h"
#include "game/save_load/LoadPriorityByType.h"
#include "game/save_load/ProgressService.h"
#include "game/save_load/SaveCodec.h"
#include "game/save_load/records/BackpackStateData.h"
#include "game/save_load/records/PlayerEquipmentStateData.h"
#include "game/save_load/records/TreasureSequenceServiceData.h"
#include "tests/save_load/SaveTestSupport.h"

namespace SaveLoadTest {
namespace {

using namespace SaveLoad;
using Script::SaveLoad::StateObjectsData::BackpackStateData;

// Makes a new record on every call, so comparing pointers tells a freshly collected record from a
// loaded one.
std::shared_ptr<IStateObjectData> Backpack() {
  return std::make_shared<BackpackStateData>();
}

class Receiver final : public IProgressCallbackReceiver {
 public:
  explicit Receiver(std::vector<std::string>& log) : log_(log) {}
  void PreSave() override { log_.push_back("PreSave"); }

 private:
  // Held by reference, so the log must outlive the receiver.
  std::vector<std::string>& log_;
};

TEST(ProgressService, ReceiversRunBeforeRecordsAreCollected) {
  std::vector<std::string> log;
  ProgressService progress;
  RecordingOwner owner("Backpack", log, Backpack);
  Receiver first(log), second(log);
  progress.RegisterHaveStateObject("Backpack", &owner);
  progress.RegisterBeforeGettingProgressLogic(&first);
  progress.RegisterBeforeGettingProgressLogic(&second);
  progress.UnregisterBeforeGettingProgressLogic(&first);
  // Collecting does not run the receivers by itself, so a save has to make this call first. Both
  // receivers write the same text: the single PreSave in the log shows that one was removed and
  // that GetAllStateObjects added none.
  progress.InvokeBeforeGetState();
  (void)progress.GetAllStateObjects();
  EXPECT_EQ(log, (std::vector<std::string>{"PreSave", "Backpack:Get"}));
}

TEST(ProgressService, ReRegisteringAnIdKeepsItsPlace) {
  std::vector<std::string> log;
  ProgressService progress;
  RecordingOwner a("A", log, Backpack), b("B", log, Backpack), c("C", log, Backpack);
  progress.RegisterHaveStateObject("x", &a);
  progress.RegisterHaveStateObject("y", &b);
  // The new owner takes over the place of the first one: C is asked before B, and A is not asked
  // at all.
  progress.RegisterHaveStateObject("x", &c);
  (void)progress.GetAllStateObjects();
  EXPECT_EQ(log, (std::vector<std::string>{"C:Get", "B:Get"}));
  progress.UnregisterHaveStateObject("x");
  // Removing an unknown id does nothing.
  progress.UnregisterHaveStateObject("missing");
  log.clear();
  (void)progress.GetAllStateObjects();
  EXPECT_EQ(log, (std::vector<std::string>{"B:Get"}));
}

// An owner made after the load (the chest spawner) is handed nothing, but the records that load
// read stay apart from what later saves collect, so it can still find its own.
TEST(ProgressService, TheLoadsRecordsStayApartFromTheSaveCache) {
  std::vector<std::string> log;
  ProgressService progress;
  RecordingOwner backpack("Backpack", log, Backpack);
  progress.RegisterHaveStateObject("Backpack", &backpack);
  // The second record has no owner yet, and the load still completes.
  const RecordList loaded{Backpack(), std::make_shared<TreasureSequenceServiceData>("ChestSpawner", "S")};
  auto load = progress.UpdateStateAsync(loaded, nullptr);
  ASSERT_TRUE(load.IsCompleted());
  (void)progress.GetAllStateObjects();  // a save: the cache now holds the backpack's new record alone
  ASSERT_EQ(progress.CachedState().size(), 1u);
  // Record pointers are compared, so the cache must hold the object made by the save, not the
  // loaded one.
  EXPECT_NE(progress.CachedState()[0], loaded[0]);
  EXPECT_EQ(progress.GetLoadedStateObjects(), loaded);

  RecordingOwner late("ChestSpawner", log, Backpack);
  progress.RegisterHaveStateObject("ChestSpawner", &late);
  EXPECT_TRUE(late.received.empty()) << "registering hands nothing out";
  EXPECT_EQ(progress.GetLoadedStateObjects(), loaded);
}

TEST(ProgressService, AnOwnerUnderTwoIdsFailsTheLoad) {
  std::vector<std::string> log;
  ProgressService progress;
  RecordingOwner a("A", log, Backpack);
  progress.RegisterHaveStateObject("x", &a);
  progress.RegisterHaveStateObject("y", &a);
  // Registering the same owner twice is accepted; the error appears here, as a faulted task and
  // not as a thrown exception. The empty log shows that it is found before any owner is touched.
  auto t = progress.UpdateStateAsync({}, nullptr);
  EXPECT_TRUE(t.IsFaulted());
  EXPECT_TRUE(log.empty());
}

TEST(ProgressService, APriorityOrdersTheOwnersByType) {
  // Priorities are keyed by C++ type, so these empty subclasses exist to give owners of the same
  // behaviour different types.
  struct Low final : RecordingOwner {
    using RecordingOwner::RecordingOwner;
  };
  struct High final : RecordingOwner {
    using RecordingOwner::RecordingOwner;
  };
  std::vector<std::string> log;
  ProgressService progress;
  Low low("Low", log, Backpack);
  RecordingOwner plain("Plain", log, Backpack);
  High high("High", log, Backpack);
  progress.RegisterHaveStateObject("low", &low);
  progress.RegisterHaveStateObject("plain", &plain);
  progress.RegisterHaveStateObject("high", &high);
  // Higher numbers load first, and a type without an entry counts as 0. Registration order is low,
  // plain, high, so the expected 5, 0, -1 order cannot come from it.
  LoadPriorityByType priority;
  priority.AddPriority<High>(5);
  priority.AddPriority<Low>(-1);
  auto t = progress.UpdateStateAsync({}, &priority);
  ASSERT_TRUE(t.IsCompleted());
  std::vector<std::string> sets;
  for (const auto& e : log)
    if (e.ends_with(":Set")) sets.push_back(e);
  EXPECT_EQ(sets, (std::vector<std::string>{"High:Set", "Plain:Set", "Low:Set"}));
}

// Absent owners sort as an owner without a priority: the order stays a strict weak ordering,
// which the sort needs (an absent owner "equal" to everything made High and Low equal through it).
TEST(LoadPriorityByType, AbsentOwnersSortAsPriorityZeroAndTheOthersStillInOrder) {
  struct Low final : RecordingOwner {
    using RecordingOwner::RecordingOwner;
  };
  struct High final : RecordingOwner {
    using RecordingOwner::RecordingOwner;
  };
  std::vector<std::string> log;
  Low low("Low", log, Backpack);
  High high("High", log, Backpack);
  RecordingOwner plain("Plain", log, Backpack);
  LoadPriorityByType priority;
  priority.AddPriority<High>(5);
  priority.AddPriority<Low>(-1);
  std::vector<IHaveState*> owners = {nullptr, &low, nullptr, &high};
  priority.SortByPriority(owners);
  // The priorities 0, -1, 0, 5 sort to 5, 0, 0, -1, so absent owners land between the two and none
  // is dropped.
  EXPECT_EQ(owners, (std::vector<IHaveState*>{&high, nullptr, nullptr, &low}));

  // Long enough for the sort's partitioning, which trusts the comparator not to run past the ends.
  std::vector<IHaveState*> many;
  // Indices 0 to 39 give 14 absent owners, 13 Low and 13 High.
  for (int i = 0; i < 40; ++i)
    many.push_back(i % 3 == 0 ? nullptr : i % 3 == 1 ? static_cast<IHaveState*>(&low) : &high);
  many.push_back(&plain);
  priority.SortByPriority(many);
  ASSERT_EQ(many.size(), 41u);
  for (std::size_t i = 0; i < many.size(); ++i) {
    // With the plain owner added, 15 entries have priority 0: High fills 0 to 12, the zeros 13 to
    // 27 and Low 28 to 40.
    const int expected = i < 13 ? 5 : i < 28 ? 0 : -1;
    EXPECT_EQ(priority.PriorityOf(many[i]), expected) << i;
  }
}

// A save collects every owner's record in one loop: an owner that fails, whatever it throws, keeps
// the record it last gave and must not stop the others.
TEST(ProgressService, AnOwnerThatThrowsKeepsItsLastRecordAndTheOthersAreCollected) {
  // Does not derive from std::exception, so a handler for that type alone would miss it.
  struct NotAStandardException {};
  struct Case {
    const char* what;
    std::function<void()> fail;
    // A cancellation is not reported as an error, but the owner's last record must be kept all the
    // same.
    int errors;
  };
  const Case cases[] = {
      {"a standard exception", [] { throw std::runtime_error("broken owner"); }, 1},
      {"a non-standard exception", [] { throw NotAStandardException{}; }, 1},
      {"a cancellation", [] { throw dreeve::OperationCanceledException{}; }, 0},
  };
  // The errors are provoked on purpose and kept off the console; LogCapture still receives them.
  dreeve::Log::SetConsoleEnabled(false);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> log;
    // Empty at first, so the first collection succeeds and gives the flaky owner a record to fall
    // back on. The owner's lambda captures it by reference, so assigning it later makes the next
    // collection throw.
    std::function<void()> fail;
    ProgressService progress;
    RecordingOwner first("First", log, Backpack);
    RecordingOwner flaky("Flaky", log, [&fail]() -> std::shared_ptr<IStateObjectData> {
      if (fail) fail();
      return std::make_shared<PlayerEquipmentStateData>();
    });
    RecordingOwner last("Last", log, [] { return std::make_shared<TreasureSequenceServiceData>("T", "S"); });
    progress.RegisterHaveStateObject("Backpack", &first);
    progress.RegisterHaveStateObject("PlayerEquipment", &flaky);
    progress.RegisterHaveStateObject("T", &last);
    // Held by value, so the second collection cannot change the records it is compared with.
    const auto given = progress.GetAllStateObjects();
    ASSERT_EQ(given.size(), 3u);
    fail = c.fail;
    // Created after the first collection, so the counts cover the failing one alone.
    dreeve::LogCapture logs;
    const auto& again = progress.GetAllStateObjects();
    ASSERT_EQ(again.size(), 3u);
    // The flaky owner would make a new object on success, so an equal pointer proves that the old
    // record was kept.
    EXPECT_EQ(again[1], given[1]);  // the last record it gave
    EXPECT_NE(again[2], given[2]);  // the next owner was still asked
    EXPECT_EQ(logs.Count(dreeve::LogLevel::Error, "'PlayerEquipment' failed to give its record"), c.errors);
    // The total equals the count above, so no other error was logged.
    EXPECT_EQ(logs.Count(dreeve::LogLevel::Error), c.errors);
  }
}

TEST(SaveFormat, AbsentOptionalMembersRoundTrip) {
  StateContainer c;
  c.AddStateObject(std::make_shared<PlayerEquipmentStateData>());  // no tools set yet
  auto treasure = std::make_shared<TreasureSequenceServiceData>("T", "S");
  // Two different numbers, so swapped indices would show up when read back. StoryData stays unset
  // to cover the absent case in the same record.
  treasure->TutorialData = TutorialTreasureSequencesData{2, 7};
  c.AddStateObject(treasure);
  const SaveCodec codec;
  const std::string text = codec.Write(c);
  // Absent members are written as null, not left out.
  EXPECT_NE(text.find("\"Tools\": null"), std::string::npos);
  EXPECT_NE(text.find("\"StoryData\": null"), std::string::npos);
  auto back = codec.Read(text);
  // The casts succeed if the reader rebuilt the concrete types, in the order in which they were
  // added.
  EXPECT_FALSE(std::dynamic_pointer_cast<PlayerEquipmentStateData>(back->StateObjects->at(0))->Tools);
  auto t = std::dynamic_pointer_cast<TreasureSequenceServiceData>(back->StateObjects->at(1));
  ASSERT_TRUE(t && t->TutorialData);
  EXPECT_EQ(t->TutorialData->TreasureSequenceIndex, 2);
  EXPECT_EQ(t->TutorialData->TreasureIndex, 7);
  // Writing the container that was read must give the same text, so a load followed by a save
  // changes nothing.
  EXPECT_EQ(codec.Write(*back), text);
  // A set reads back without repeats.
  auto dup =
      codec.Read(R"({"StateObjects": [{"$type": "PlayerEquipmentStateData, Dreeve", "Tools": ["A", "B", "A"]}]})");
  EXPECT_EQ(*std::dynamic_pointer_cast<PlayerEquipmentStateData>(dup->StateObjects->at(0))->Tools,
            (std::vector<std::string>{"A", "B"}));
}

}  // namespace
}  // namespace SaveLoadTest
