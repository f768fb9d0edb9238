/*
 * Runs the backpack service against a real balance store and progress registry and watches it from
 * outside, through its queries, the log and a list of event texts. The fixture fills the balance,
 * builds the service, restores an empty level 1 record and then subscribes, so a test begins with
 * no events recorded. Handlers append to one shared list, which makes the order between different
 * events testable; tests clear it after their preparation. Later tests feed in amounts, levels and
 * records at the limits of an int.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Log.h"
#include "game/game_data/BalanceAsset.h"
#include "game/game_data/ConstantObject.h"
#include "game/game_data/MaterialObject.h"
#include "game/mining/BackpackService.h"
#include "game/save_load/ProgressService.h"
#include "game/save_load/records/BackpackStateData.h"

namespace MiningTest {
namespace {

using namespace TolvarGame::Balance::Halvern;
using GameData::MaterialStack;
using Script::SaveLoad::StateObjectsData::BackpackStateData;

/// A backpack over a real balance store (capacity 20 + 10 per level) and a real progress registry.
class BackpackTest : public ::testing::Test {
 protected:
  // The order matters: the constants and weights are in the balance before the service is built,
  // and the first restore happens before the subscriptions, so its events stay out of the list.
  void SetUp() override {
    dreeve::Log::SetConsoleEnabled(false);
    constants.SetId(ConstantObject::DEFAULT_KEY);
    constants.Value()->BackpackStart = 20;
    constants.Value()->BackpackImprove = 10;
    balance->AddAsset(&constants);
    AddMaterial(wood, "Wood", 1);
    AddMaterial(stone, "Stone", 3);
    AddMaterial(coin, "Coin", 0);
    backpack = std::make_unique<Mining::BackpackService>(*progress, *balance);
    backpack->InitDefaultState();
    Adopt({});
    subs.push_back(backpack->OnContentAdded().Subscribe(
        [this](const std::string& id, int n) { events.push_back("added " + id + " " + std::to_string(n)); }));
    subs.push_back(backpack->OnContentRemoved().Subscribe(
        [this](const std::string& id, int n) { events.push_back("removed " + id + " " + std::to_string(n)); }));
    subs.push_back(backpack->OnContentUpdate().Subscribe(
        [this](const std::string& id, int n) { events.push_back("update " + id + " " + std::to_string(n)); }));
    subs.push_back(backpack->OnSpaceUpdate().Subscribe(
        [this](int used, int max) { events.push_back("space " + std::to_string(used) + "/" + std::to_string(max)); }));
  }
  // The balance is given the address of the asset, so the assets are fixture members declared
  // before it and outlive it.
  void AddMaterial(MaterialObjectAsset& a, const char* id, int weight) {
    a.SetId(id);
    a.Value()->BackpackUse = weight;
    balance->AddAsset(&a);
  }
  // Restores a record the way a load does. The ASSERT leaves this helper but not the calling test,
  // and it requires the restore to finish within the call, as nothing here would wait for it.
  void Adopt(std::vector<MaterialStack> content, int level = 1) {
    auto r = std::make_shared<BackpackStateData>();
    r->Level = level;
    r->Content = std::move(content);
    auto t = backpack->SetStateAsync(r);
    ASSERT_TRUE(t.IsCompleted());
  }

  ConstantObjectAsset constants;
  // Unlike the other three, heavy is not registered in SetUp; the overflow test adds it while the
  // service is already running.
  MaterialObjectAsset wood, stone, coin, heavy;
  std::shared_ptr<GameData::BalanceAsset> balance = std::make_shared<GameData::BalanceAsset>();
  std::shared_ptr<SaveLoad::ProgressService> progress = std::make_shared<SaveLoad::ProgressService>();
  std::unique_ptr<Mining::BackpackService> backpack;
  std::vector<std::string> events;
  // Declared last and so destroyed first, ahead of the events list that the handlers write to.
  std::vector<dreeve::Subscription> subs;
};

TEST_F(BackpackTest, CapacityGrowsWithTheLevel) {
  EXPECT_EQ(backpack->SpaceMax(), 20);
  // Level 1 has the bare start capacity and each further level adds 10: level 3 gives 20 + 2 * 10
  // = 40, and the upgrade to level 4 gives 50.
  Adopt({}, 3);
  EXPECT_EQ(backpack->SpaceMax(), 40);
  events.clear();
  backpack->UpgradeLevel();
  EXPECT_EQ(backpack->Level(), 4);
  EXPECT_EQ(events, (std::vector<std::string>{"space 0/50"}));
}

TEST_F(BackpackTest, RoomIsWeightTimesUnits) {
  backpack->AddMaterials({"Wood", 19});
  // With 19 of 20 taken, two more units would make 21, while one fills the backpack exactly and is
  // still allowed.
  EXPECT_FALSE(backpack->IsSpaceAvailable({"Wood", 2}));
  EXPECT_TRUE(backpack->IsSpaceAvailable({"Wood", 1}));
  backpack->AddMaterials({"Wood", 1});
  EXPECT_TRUE(backpack->IsSpaceAvailable({"Coin", 1000}));  // premium: weighs nothing
  backpack->RemoveMaterials({"Wood", 20});
  // Five stones at weight 3 occupy 15, which shows that the space counts weight and not units.
  backpack->AddMaterials({"Stone", 5});
  EXPECT_EQ(backpack->SpaceOccupied(), 15);
}

TEST_F(BackpackTest, AddAndRemoveRaiseTheirEventsInOrder) {
  backpack->AddMaterials({"Stone", 2});
  // The added event carries the change and the update event the new total; they agree here because
  // the backpack was empty. The space follows last, as 2 * 3 = 6.
  EXPECT_EQ(events, (std::vector<std::string>{"added Stone 2", "update Stone 2", "space 6/20"}));
  events.clear();
  std::map<std::string, int> seenInUpdate;
  // Reads the content from inside the handler, as a listener might. At that moment the entry for
  // Stone must still exist although its update reports 0.
  auto peek =
      backpack->OnContentUpdate().Subscribe([&](const std::string&, int) { seenInUpdate = backpack->Content(); });
  backpack->RemoveMaterials({"Stone", 2});
  EXPECT_EQ(events, (std::vector<std::string>{"removed Stone 2", "update Stone 0", "space 0/20"}));
  EXPECT_EQ(seenInUpdate.count("Stone"), 1u);  // the entry goes only after the events
  EXPECT_TRUE(backpack->Content().empty());
}

TEST_F(BackpackTest, RemovingWhatIsNotHeldChangesNothing) {
  backpack->AddMaterials({"Wood", 2});
  events.clear();
  // Asking for 3 when 2 are held refuses the whole removal; it does not take the 2 that are there.
  backpack->RemoveMaterials({"Wood", 3});
  backpack->RemoveMaterials({"Stone", 1});
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(backpack->Content().at("Wood"), 2);
  EXPECT_EQ(backpack->SpaceOccupied(), 2);
}

TEST_F(BackpackTest, ContainmentTestsEachStackAlone) {
  backpack->AddMaterials({"Wood", 3});
  EXPECT_TRUE(backpack->IsMaterialsContains(MaterialStack{"Wood", 3}));
  EXPECT_FALSE(backpack->IsMaterialsContains(MaterialStack{"Wood", 4}));
  EXPECT_FALSE(backpack->IsMaterialsContains(MaterialStack{"Stone", 0}));  // the id must be present
  // Each stack of 2 fits within the 3 held although together they ask for 4. A caller that needs
  // the sum has to merge stacks of the same material first.
  const std::vector<MaterialStack> twice{{"Wood", 2}, {"Wood", 2}};
  EXPECT_TRUE(backpack->IsMaterialsContains(std::span<const MaterialStack>(twice)));
  // An empty list asks for nothing and counts as contained.
  EXPECT_TRUE(backpack->IsMaterialsContains(std::span<const MaterialStack>()));
}

TEST_F(BackpackTest, RestoringMergesStacksAndCountsTheirWeightOnce) {
  // This stone is replaced by the restore, not added to it: otherwise the content would show two
  // stones and the space 11.
  backpack->AddMaterials({"Stone", 1});
  events.clear();
  Adopt({{"Wood", 2}, {"Wood", 3}, {"Stone", 1}}, 2);
  EXPECT_EQ(backpack->Content(), (std::map<std::string, int>{{"Wood", 5}, {"Stone", 1}}));
  EXPECT_EQ(backpack->SpaceOccupied(), 8);  // not added to what was held before
  // A restore raises one update per stack with the running total, so Wood appears as 2 and then 5,
  // and a single space event at the end. There are no added events. The weight is 5 * 1 + 1 * 3 =
  // 8, and level 2 has room for 30.
  EXPECT_EQ(events, (std::vector<std::string>{"update Wood 2", "update Wood 5", "update Stone 1", "space 8/30"}));
}

TEST_F(BackpackTest, RegistersAsBackpackAndSavesItsContent) {
  backpack->AddMaterials({"Coin", 5});
  // The records come through the registry, so this also shows that the service registered itself
  // without the test doing so.
  const auto& records = progress->GetAllStateObjects();
  ASSERT_EQ(records.size(), 1u);
  auto r = std::dynamic_pointer_cast<BackpackStateData>(records[0]);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Id(), "Backpack");
  EXPECT_EQ(r->Content, (std::vector<MaterialStack>{{"Coin", 5}}));

  auto init = progress->UpdateStateAsync({}, nullptr);  // no record: initial state
  ASSERT_TRUE(init.IsCompleted());
  init.GetResult();
  EXPECT_TRUE(backpack->Content().empty());
  EXPECT_EQ(backpack->Level(), 1);
  EXPECT_EQ(backpack->SpaceOccupied(), 0);

  // The subscriptions in subs are still held at this point, so they have to tolerate outliving the
  // service.
  backpack.reset();  // destroyed: the registry no longer reaches it
  EXPECT_TRUE(progress->GetAllStateObjects().empty());
}

TEST_F(BackpackTest, AMaterialTheBalanceLacksWeighsNothingAndIsLoggedOnce) {
  // Ruby is looked up by an add, a room query, a removal and a restore, yet one error is expected
  // for all of them. Opal still gets its own, so the report is limited per material and not to the
  // first unknown one.
  dreeve::LogCapture logs;
  backpack->AddMaterials({"Ruby", 2});
  EXPECT_EQ(backpack->SpaceOccupied(), 0);
  EXPECT_TRUE(backpack->IsSpaceAvailable({"Ruby", 1}));
  backpack->RemoveMaterials({"Ruby", 1});
  backpack->AddMaterials({"Opal", 1});
  Adopt({{"Ruby", 3}});
  EXPECT_EQ(logs.Count(dreeve::LogLevel::Error, "Material 'Ruby' is not in the balance"), 1);
  EXPECT_EQ(logs.Count(dreeve::LogLevel::Error, "Material 'Opal' is not in the balance"), 1);
}

TEST_F(BackpackTest, AddingNoUnitsOrFewerIsRefusedWithAWarningNamingTheMaterial) {
  backpack->AddMaterials({"Wood", 2});
  events.clear();
  dreeve::LogCapture logs;
  // The lowest int is included because it has no positive counterpart: negating it overflows.
  for (int amount : {0, -1, std::numeric_limits<int>::min()}) {
    SCOPED_TRACE(amount);
    // Cleared on every round so that the counts below belong to one amount. Wood is held and Stone
    // is not, which covers refusal both with and without an existing entry.
    logs.Clear();
    backpack->AddMaterials({"Wood", amount});
    backpack->AddMaterials({"Stone", amount});
    EXPECT_EQ(logs.Count(dreeve::LogLevel::Warning, "'Wood'"), 1);
    EXPECT_EQ(logs.Count(dreeve::LogLevel::Warning, "'Stone'"), 1);
  }
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(backpack->Content(), (std::map<std::string, int>{{"Wood", 2}}));
  EXPECT_EQ(backpack->SpaceOccupied(), 2);
}

TEST_F(BackpackTest, RemovingANegativeAmountChangesNothing) {
  backpack->AddMaterials({"Wood", 2});
  events.clear();
  // A bare check that enough is held would let this through, since 2 is more than -5, and
  // subtracting -5 would then raise the wood to 7.
  backpack->RemoveMaterials({"Wood", -5});
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(backpack->Content().at("Wood"), 2);
  EXPECT_EQ(backpack->SpaceOccupied(), 2);
}

TEST_F(BackpackTest, CountsAndWeightsNeverOverflow) {
  constexpr int kMax = std::numeric_limits<int>::max();
  AddMaterial(heavy, "Lead", kMax);
  // Units are kept at the most an int holds; what they weigh is summed wider and read saturated.
  backpack->AddMaterials({"Wood", kMax});
  backpack->AddMaterials({"Wood", 1});
  EXPECT_EQ(backpack->Content().at("Wood"), kMax);
  EXPECT_EQ(backpack->SpaceOccupied(), kMax);
  // The true weight is now about 2^62, which a 64-bit sum holds, while the reading stays at the
  // int limit.
  backpack->AddMaterials({"Lead", kMax});
  EXPECT_EQ(backpack->SpaceOccupied(), kMax);
  EXPECT_FALSE(backpack->IsSpaceAvailable({"Lead", kMax}));
  EXPECT_FALSE(backpack->IsSpaceAvailable({"Wood", 1}));
  backpack->RemoveMaterials({"Lead", kMax});
  // The removal must work on the wide sum. Taking the weight from the saturated reading would
  // leave 0 here although the wood still weighs the full kMax.
  EXPECT_EQ(backpack->SpaceOccupied(), kMax);  // the wood alone
  backpack->RemoveMaterials({"Wood", kMax});
  EXPECT_EQ(backpack->SpaceOccupied(), 0);

  // The capacity of the highest level is read saturated, and the level stops there.
  Adopt({}, kMax);
  EXPECT_EQ(backpack->SpaceMax(), kMax);
  // An empty backpack of this capacity is filled exactly by kMax units of weight 1, so the
  // comparison must hold at equality without overflowing.
  EXPECT_TRUE(backpack->IsSpaceAvailable({"Wood", kMax}));
  backpack->UpgradeLevel();
  EXPECT_EQ(backpack->Level(), kMax);
}

/// Saved records a player or another build may leave: each is adopted without overflow, keeping
/// what is valid and skipping (with a warning naming it) what the backpack cannot hold.
TEST_F(BackpackTest, AHostileRecordIsAdoptedKeepingWhatIsValid) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  // The warned texts are fragments searched for in the log, and their number is also the total
  // number of warnings allowed.
  struct Case {
    const char* what;
    int level;
    std::vector<MaterialStack> content;
    int expectedLevel;
    std::map<std::string, int> expectedContent;
    int expectedSpace;
    std::vector<std::string> warned;
  };
  // A level below 1 becomes 1 with a warning, and a sum of units beyond an int is cut to kMax with
  // one. The last case warns of nothing: kMax stones are a valid count, and just their weight of
  // three times that is read saturated.
  const Case cases[] = {
      {"the lowest level", kMin, {{"Wood", 2}}, 1, {{"Wood", 2}}, 2, {"level -2147483648"}},
      {"level 0", 0, {}, 1, {}, 0, {"level 0"}},
      {"the highest level", kMax, {}, kMax, {}, 0, {}},
      {"two stacks that add up beyond an int", 1, {{"Wood", kMax}, {"Wood", 1}}, 1, {{"Wood", kMax}}, kMax, {"'Wood'"}},
      {"negative and empty stacks",
       2,
       {{"Stone", -3}, {"Wood", 4}, {"Stone", 0}, {"Coin", kMin}},
       2,
       {{"Wood", 4}},
       4,
       {"'Stone' with -3", "'Stone' with 0", "'Coin' with -2147483648"}},
      {"a negative stack after a valid one of its material",
       1,
       {{"Stone", 2}, {"Stone", -2}},
       1,
       {{"Stone", 2}},
       6,
       {"'Stone' with -2"}},
      {"a weight times units beyond an int", 1, {{"Stone", kMax}}, 1, {{"Stone", kMax}}, kMax, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dreeve::LogCapture logs;
    // The same backpack serves all cases, so each restore must also clear what the previous case
    // left behind.
    Adopt(c.content, c.level);
    EXPECT_EQ(backpack->Level(), c.expectedLevel);
    EXPECT_EQ(backpack->Content(), c.expectedContent);
    EXPECT_EQ(backpack->SpaceOccupied(), c.expectedSpace);
    EXPECT_GE(backpack->SpaceMax(), 0);
    for (const std::string& name : c.warned) EXPECT_EQ(logs.Count(dreeve::LogLevel::Warning, name), 1) << name;
    // The total is compared as well, so a warning that the case does not name fails the test.
    EXPECT_EQ(logs.Count(dreeve::LogLevel::Warning), static_cast<int>(c.warned.size()));

    // What is written back is what was adopted: nothing negative, no level below 1.
    auto saved = std::dynamic_pointer_cast<BackpackStateData>(backpack->GetState());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Level, c.expectedLevel);
    std::map<std::string, int> written;
    // Amounts are summed per material, so the comparison does not depend on the order of the saved
    // stacks or on how they are divided.
    for (const auto& s : saved->Content) written[s.MaterialId] += s.Amount;
    EXPECT_EQ(written, c.expectedContent);
  }
}

}  // namespace
}  // namespace MiningTest
