// Building foundations and their stages: a chain walked from carcass to carcass to the market, the
// stage's upgrade delay, a view that cannot be made, one template on two levels, stages the chain
// does not price, and stage changes and unloads while pieces fly.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/buildings/MarketBuilding.h"
#include "game/buildings/MaterialsUI.h"
#include "game/save_load/records/BuildingFoundationStateData.h"
#include "tests/buildings/BuildingsTestSupport.h"

namespace Buildings::test {
namespace {

using GameData::MaterialStack;

class BuildingFoundationTest : public BuildingsTest {
 protected:
  /// Waits for the foundation's stage (its view made and set up).
  void AwaitStage(BuildingFoundation* foundation) {
    ASSERT_TRUE(StepUntil([&] { return foundation->FoundationStage() != nullptr; })) << "no stage arrived";
  }
  /// The amounts the current stage's label shows, "-" for none.
  static std::string LabelOf(const BuildingFoundation* foundation) {
    std::string text;
    const dreeve::GameObject* view = foundation->InstancedViewObject();
    const auto* label = view != nullptr ? view->GetComponentInChildren<MaterialsUI>(true) : nullptr;
    if (label == nullptr) return "?";
    for (const auto& slot : label->materialUIs)
      if (slot->textMesh->enabled()) text += (text.empty() ? "" : ",") + slot->textMesh->text();
    return text.empty() ? "-" : text;
  }
};

// Two prices and three templates: level 0 asks price 0, level 1 price 1, level 2 is the market,
// which asks nothing. Each new view is made before the old one goes; a foundation switched off
// before its first view arrives hands the view's stage the off state.
TEST_F(BuildingFoundationTest, TwoPricesWalkTwoCarcassesToTheMarket) {
  CarcassTemplate("Carcass_A");
  CarcassTemplate("Carcass_B");
  MarketTemplate("Market");
  PriceRecord("Price_0", {{"Wood", 2}, {"Stone", 1}});
  PriceRecord("Price_1", {{"Fiber", 2}});
  ChainRecord("Chain", {"Price_0", "Price_1"}, {"Carcass_A", "Carcass_B", "Market"});
  Open();
  BuildingFoundation* house = MakeFoundation("Chain", dreeve::Vector3(0, 0, 0));
  BuildingFoundation* closed = MakeFoundation("Chain", dreeve::Vector3(20, 0, 0), "Closed");
  closed->SetInteractionEnabled(false);
  EXPECT_EQ(house->FoundationStage(), nullptr) << "the view is made in a later frame";
  AwaitStage(house);
  AwaitStage(closed);

  EXPECT_EQ(house->BuildingStageLevel(), 0);
  EXPECT_EQ(house->InstancedTemplateKey(), "Carcass_A");
  EXPECT_EQ(house->InstancedViewObject()->transform()->parent(), house->transform());
  MaterialsStorage* storage = StageStorage(house);
  ASSERT_NE(storage, nullptr);
  EXPECT_EQ(DescribeMissing(*storage), "Wood:2,Stone:1");
  EXPECT_EQ(LabelOf(house), "2,1");
  EXPECT_TRUE(house->FoundationStage()->CanInteract());
  EXPECT_FALSE(closed->FoundationStage()->CanInteract());
  EXPECT_FALSE(StageStorage(closed)->gameObject()->activeSelf()) << "the zone and label are off with it";

  const dreeve::Ref<dreeve::GameObject> first(house->InstancedViewObject());
  PayAll(storage);
  Steps(1);
  EXPECT_EQ(house->BuildingStageLevel(), 1);
  while (house->FoundationStage() == nullptr) {
    ASSERT_TRUE(first.Get() != nullptr) << "the old view went before the new one was there";
    Steps(1);
  }
  Steps(1);
  EXPECT_EQ(first.Get(), nullptr);
  EXPECT_EQ(house->InstancedTemplateKey(), "Carcass_B");
  EXPECT_EQ(DescribeMissing(*StageStorage(house)), "Fiber:2");
  EXPECT_EQ(LabelOf(house), "2");

  PayAll(StageStorage(house));
  Steps(1);
  AwaitStage(house);
  EXPECT_EQ(house->BuildingStageLevel(), 2);
  EXPECT_EQ(house->InstancedTemplateKey(), "Market");
  EXPECT_NE(dynamic_cast<MarketBuilding*>(house->FoundationStage()), nullptr);
  EXPECT_EQ(StageStorage(house), nullptr);
  EXPECT_EQ(Statistics().StageAdvances(), 2);
  auto record = std::dynamic_pointer_cast<SaveLoad::BuildingFoundationStateData>(house->GetState());
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->Id(), "Site_Id");
  EXPECT_EQ(record->BuildingStageLevel, 2);
  EXPECT_EQ(Describe(*record->Materials), "-");
}

// With no upgrade delay the next level begins inside the storage's full event, before the
// completing unit's state change; with 2 s the stage raises its finished event when it is paid
// and the next view follows about 2 s later.
TEST_F(BuildingFoundationTest, TheNextStageFollowsTheStagesUpgradeDelay) {
  struct Case {
    const char* chain;
    float delay;
  };
  const Case cases[] = {{"Chain_Now", 0}, {"Chain_Later", 2}};
  CarcassTemplate("Carcass_Now", 0);
  CarcassTemplate("Carcass_Later", 2);
  CarcassTemplate("Carcass_Next");
  PriceRecord("Price_0", {{"Wood", 1}});
  ChainRecord("Chain_Now", {"Price_0", "Price_0"}, {"Carcass_Now", "Carcass_Next"});
  ChainRecord("Chain_Later", {"Price_0", "Price_0"}, {"Carcass_Later", "Carcass_Next"});
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chain);
    BuildingFoundation* house = MakeFoundation(c.chain, dreeve::Vector3(0, 0, 0), c.chain);
    AwaitStage(house);
    auto* carcass = dynamic_cast<CarcassObject*>(house->FoundationStage());
    float finishedAt = -1;
    auto finished = carcass->OnFinished.AddListener([&] { finishedAt = dreeve::Time::time(); });
    int levelAtLanding = -1;
    auto landing = StageStorage(house)->OnStateChanged.Subscribe(
        [&](const GameData::IMaterialStackCollection&) { levelAtLanding = house->BuildingStageLevel(); });
    PayAll(StageStorage(house), 0.1f);
    const float paidAt = dreeve::Time::time() + 0.1f;
    ASSERT_TRUE(StepUntil([&] { return finishedAt >= 0; }));
    EXPECT_NEAR(finishedAt, paidAt, 0.021f);
    EXPECT_EQ(levelAtLanding, c.delay == 0 ? 1 : 0);
    ASSERT_TRUE(StepUntil([&] { return house->InstancedTemplateKey() == "Carcass_Next"; }));
    EXPECT_NEAR(dreeve::Time::time() - paidAt, c.delay, 0.06f) << "the delay, then the view's making";
    EXPECT_EQ(house->BuildingStageLevel(), 1);
    dreeve::Destroy(house->gameObject());
    Steps(1);
  }
}

// A view that cannot be made (its template is broken) is reported with the building, the stage
// and the template; the foundation keeps its old view and stage (which asks the new level's price),
// is not left waiting, and a later change still makes its view.
TEST_F(BuildingFoundationTest, AViewThatCannotBeMadeKeepsTheOldOneAndLaterChangesGoOn) {
  CarcassTemplate("Carcass_A");
  Entry("Broken", "template", R"({"name": "Broken", "components": [{"type": "NoSuchComponent"}]})");
  MarketTemplate("Market");
  PriceRecord("Price_0", {{"Wood", 1}});
  PriceRecord("Price_1", {{"Stone", 2}});
  ChainRecord("Chain", {"Price_0", "Price_1"}, {"Carcass_A", "Broken", "Market"});
  Open();
  BuildingFoundation* house = MakeFoundation("Chain", dreeve::Vector3(0, 0, 0), "House");
  AwaitStage(house);
  const dreeve::Ref<dreeve::GameObject> view(house->InstancedViewObject());
  dreeve::LogCapture logs;
  PayAll(StageStorage(house));
  StepSeconds(0.2f);

  EXPECT_EQ(
      logs.Count(dreeve::LogLevel::Error, "[Building] \"House\": the view of stage 1 (\"Broken\") could not be made"),
      1);
  EXPECT_FALSE(house->ViewInstancingInProcess());
  EXPECT_EQ(house->BuildingStageLevel(), 1);
  ASSERT_NE(view.Get(), nullptr) << "the old view stays";
  EXPECT_EQ(house->InstancedViewObject(), view.Get());
  EXPECT_EQ(house->InstancedTemplateKey(), "Carcass_A") << "the broken template never became the view's";
  ASSERT_NE(StageStorage(house), nullptr);
  EXPECT_EQ(DescribeMissing(*StageStorage(house)), "Stone:2");
  EXPECT_TRUE(house->FoundationStage()->CanInteract());

  house->SetStateAsync(std::make_shared<SaveLoad::BuildingFoundationStateData>("House_Id", "", 2, nullptr)).Forget();
  AwaitStage(house);
  ASSERT_TRUE(StepUntil([&] { return house->InstancedTemplateKey() == "Market"; }, 30));
  Steps(1);
  EXPECT_EQ(view.Get(), nullptr) << "replaced once the market was there";
  EXPECT_NE(dynamic_cast<MarketBuilding*>(house->FoundationStage()), nullptr);
}

// Two levels with one template: the view stays, its storage gets the new price and a fresh payment
// (the arrived collection starts again, without the last stage's units), and its label, hidden
// when the stage was paid, shows the new price.
TEST_F(BuildingFoundationTest, OneTemplateOnTwoLevelsStartsAFreshPaymentThatTheLabelShows) {
  CarcassTemplate("Carcass_A");
  MarketTemplate("Market");
  PriceRecord("Price_0", {{"Wood", 2}});
  PriceRecord("Price_1", {{"Stone", 3}, {"Wood", 1}});
  ChainRecord("Chain", {"Price_0", "Price_1"}, {"Carcass_A", "Carcass_A", "Market"});
  Open();
  BuildingFoundation* house = MakeFoundation("Chain", dreeve::Vector3(0, 0, 0));
  AwaitStage(house);
  const dreeve::Ref<dreeve::GameObject> view(house->InstancedViewObject());
  EXPECT_EQ(LabelOf(house), "2");
  PayAll(StageStorage(house));
  StepSeconds(0.2f);
  EXPECT_EQ(house->BuildingStageLevel(), 1);
  EXPECT_EQ(house->InstancedViewObject(), view.Get());
  MaterialsStorage* storage = StageStorage(house);
  EXPECT_EQ(DescribeMissing(*storage), "Stone:3,Wood:1");
  EXPECT_EQ(Describe(storage->CurrentMaterials()), "-");
  EXPECT_EQ(Describe(storage->ArrivedMaterials()), "-");
  EXPECT_EQ(LabelOf(house), "3,1");
  storage->AddWithDelay({"Stone", 1}, 0);
  Steps(2);
  EXPECT_EQ(LabelOf(house), "2,1");
}

// A paid stage at a level the chain does not price (the level just past its last price, which the
// chain still lets a stage be set up for, or a chain without prices) cannot be paid: nothing is
// missing, it is not full, it takes nothing, it does not advance, and the chain's file is named.
TEST_F(BuildingFoundationTest, AStageTheChainDoesNotPriceCannotBePaidAndIsNamed) {
  CarcassTemplate("Carcass_A");
  CarcassTemplate("Carcass_B");
  PriceRecord("Price_0", {{"Wood", 1}});
  ChainRecord("Chain_Short", {"Price_0"}, {"Carcass_A", "Carcass_B"});
  ChainRecord("Chain_Unpriced", {}, {"Carcass_A"});
  struct Case {
    const char* chain;
    int paidStages;  // stages paid before the unpriced one
    const char* error;
  };
  const Case cases[] = {
      {"Chain_Short", 1, "Chain_Short.json: value.Prices: no price for stage 1 (the chain has 1)"},
      {"Chain_Unpriced", 0, "Chain_Unpriced.json: value.Prices: no price for stage 0 (the chain has 0)"},
  };
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chain);
    dreeve::LogCapture logs;
    BuildingFoundation* house = MakeFoundation(c.chain, dreeve::Vector3(0, 0, 0), c.chain);
    AwaitStage(house);
    for (int paid = 0; paid < c.paidStages; ++paid) {
      PayAll(StageStorage(house));
      Steps(1);
      AwaitStage(house);
    }
    StepSeconds(0.5f);
    MaterialsStorage* storage = StageStorage(house);
    ASSERT_NE(storage, nullptr);
    EXPECT_EQ(house->BuildingStageLevel(), c.paidStages);
    EXPECT_FALSE(storage->IsFull());
    EXPECT_EQ(DescribeMissing(*storage), "-");
    storage->AddWithDelay({"Wood", 1}, 0);
    StepSeconds(0.5f);
    EXPECT_EQ(Describe(storage->CurrentMaterials()), "-");
    EXPECT_EQ(house->BuildingStageLevel(), c.paidStages);
    EXPECT_EQ(LabelOf(house), "-");
    EXPECT_EQ(logs.Count(dreeve::LogLevel::Error, c.error), 1);
    dreeve::Destroy(house->gameObject());
    Steps(1);
  }
}

// Pieces still flying when their stage changes (a slower unit committed before the one that
// completes the price) or when the building goes with its level: their arrivals reach neither the
// destroyed storage nor the next stage's payment, and a view still being made for a building that
// went is released as it arrives.
TEST_F(BuildingFoundationTest, NoArrivalReachesAStorageThatWentWhilePiecesFlew) {
  CarcassTemplate("Carcass_A");
  CarcassTemplate("Carcass_B");
  PriceRecord("Price_0", {{"Wood", 2}});
  PriceRecord("Price_1", {{"Wood", 1}});
  ChainRecord("Chain_New", {"Price_0", "Price_1"}, {"Carcass_A", "Carcass_B"});
  ChainRecord("Chain_Same", {"Price_0", "Price_1"}, {"Carcass_A", "Carcass_A"});
  Open();
  Backpack().AddMaterials({"Wood", 10});
  for (const char* chain : {"Chain_New", "Chain_Same"}) {
    SCOPED_TRACE(chain);
    BuildingFoundation* house = MakeFoundation(chain, dreeve::Vector3(0, 0, 0), chain);
    AwaitStage(house);
    MaterialsStorage* storage = StageStorage(house);
    Runner().Execute<PutMaterialsCommand>(PutMaterialsData{storage, nullptr, dreeve::Vector3(0, 0, 3), {}, 1});
    Steps(5);
    Runner().Execute<PutMaterialsCommand>(PutMaterialsData{storage, nullptr, dreeve::Vector3(0, 0, 3), {}, 2});
    ASSERT_TRUE(StepUntil([&] { return house->BuildingStageLevel() == 1 && house->FoundationStage() != nullptr; }));
    StepSeconds(0.5f);  // the slow unit lands after the change
    EXPECT_EQ(Describe(StageStorage(house)->CurrentMaterials()), "-");
    EXPECT_EQ(Describe(StageStorage(house)->ArrivedMaterials()), "-");
    EXPECT_EQ(DescribeMissing(*StageStorage(house)), "Wood:1");
    dreeve::Destroy(house->gameObject());
    Steps(1);
  }

  // The level goes while a unit flies and while the next view is being made.
  Catalog().SetLatencyFrames(20);
  BuildingFoundation* house = MakeFoundation("Chain_New", dreeve::Vector3(0, 0, 0), "Going");
  AwaitStage(house);
  Runner().Execute<PutMaterialsCommand>(
      PutMaterialsData{StageStorage(house), nullptr, dreeve::Vector3(0, 0, 3), {}, 1});
  Runner().Execute<PutMaterialsCommand>(
      PutMaterialsData{StageStorage(house), nullptr, dreeve::Vector3(0, 0, 3), {}, 1});
  ASSERT_TRUE(StepUntil([&] { return house->ViewInstancingInProcess(); }));
  dreeve::Destroy(house->gameObject());
  StepSeconds(1);
  EXPECT_EQ(dreeve::GameObject::Find("Carcass_B"), nullptr) << "the late view was released as it arrived";
  EXPECT_EQ(dreeve::GameObject::Find("Carcass_A"), nullptr);
}

}  // namespace
}  // namespace Buildings::test
