#include <gtest/gtest.h>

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
  void AddMaterial(MaterialObjectAsset& a, const char* id, int weight) {
    a.SetId(id);
    a.Value()->BackpackUse = weight;
    balance->AddAsset(&a);
  }
  void Adopt(std::vector<MaterialStack> content, int level = 1) {
    auto r = std::make_shared<BackpackStateData>();
    r->Level = level;
    r->Content = std::move(content);
    auto t = backpack->SetStateAsync(r);
    ASSERT_TRUE(t.IsCompleted());
  }

  ConstantObjectAsset constants;
  MaterialObjectAsset wood, stone, coin;
  std::shared_ptr<GameData::BalanceAsset> balance = std::make_shared<GameData::BalanceAsset>();
  std::shared_ptr<SaveLoad::ProgressService> progress = std::make_shared<SaveLoad::ProgressService>();
  std::unique_ptr<Mining::BackpackService> backpack;
  std::vector<std::string> events;
  std::vector<dreeve::Subscription> subs;
};

TEST_F(BackpackTest, CapacityGrowsWithTheLevel) {
  EXPECT_EQ(backpack->SpaceMax(), 20);
  Adopt({}, 3);
  EXPECT_EQ(backpack->SpaceMax(), 40);
  events.clear();
  backpack->UpgradeLevel();
  EXPECT_EQ(backpack->Level(), 4);
  EXPECT_EQ(events, (std::vector<std::string>{"space 0/50"}));
}

TEST_F(BackpackTest, RoomIsWeightTimesUnits) {
  backpack->AddMaterials({"Wood", 19});
  EXPECT_FALSE(backpack->IsSpaceAvailable({"Wood", 2}));
  EXPECT_TRUE(backpack->IsSpaceAvailable({"Wood", 1}));
  backpack->AddMaterials({"Wood", 1});
  EXPECT_TRUE(backpack->IsSpaceAvailable({"Coin", 1000}));  // premium: weighs nothing
  backpack->RemoveMaterials({"Wood", 20});
  backpack->AddMaterials({"Stone", 5});
  EXPECT_EQ(backpack->SpaceOccupied(), 15);
}

TEST_F(BackpackTest, AddAndRemoveRaiseTheirEventsInOrder) {
  backpack->AddMaterials({"Stone", 2});
  EXPECT_EQ(events, (std::vector<std::string>{"added Stone 2", "update Stone 2", "space 6/20"}));
  events.clear();
  std::map<std::string, int> seenInUpdate;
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
  const std::vector<MaterialStack> twice{{"Wood", 2}, {"Wood", 2}};
  EXPECT_TRUE(backpack->IsMaterialsContains(std::span<const MaterialStack>(twice)));
  EXPECT_TRUE(backpack->IsMaterialsContains(std::span<const MaterialStack>()));
}

TEST_F(BackpackTest, RestoringMergesStacksAndCountsTheirWeightOnce) {
  backpack->AddMaterials({"Stone", 1});
  events.clear();
  Adopt({{"Wood", 2}, {"Wood", 3}, {"Stone", 1}}, 2);
  EXPECT_EQ(backpack->Content(), (std::map<std::string, int>{{"Wood", 5}, {"Stone", 1}}));
  EXPECT_EQ(backpack->SpaceOccupied(), 8);  // not added to what was held before
  EXPECT_EQ(events, (std::vector<std::string>{"update Wood 2", "update Wood 5", "update Stone 1", "space 8/30"}));
}

TEST_F(BackpackTest, RegistersAsBackpackAndSavesItsContent) {
  backpack->AddMaterials({"Coin", 5});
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

  backpack.reset();  // destroyed: the registry no longer reaches it
  EXPECT_TRUE(progress->GetAllStateObjects().empty());
}

TEST_F(BackpackTest, AMaterialTheBalanceLacksWeighsNothingAndIsLogged) {
  dreeve::LogCapture logs;
  backpack->AddMaterials({"Ruby", 2});
  EXPECT_EQ(backpack->SpaceOccupied(), 0);
  EXPECT_EQ(logs.Count(dreeve::LogLevel::Error, "Material 'Ruby' is not in the balance"), 1);
}

}  // namespace
}  // namespace MiningTest
