/*
 * Checks the balance store, its asset wrappers and a few records in memory, with no content
 * loaded. The store tests share a fixture with an empty store and a log capture: they build assets
 * with Make, hand over plain pointers while the test body keeps ownership, then read back by id,
 * by type or through a handle. The other tests work directly on tool and upgrade chain objects and
 * need neither store nor log.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "game/game_data/BalanceAsset.h"
#include "game/game_data/ConstantObject.h"
#include "game/game_data/MaterialObject.h"
#include "game/game_data/ToolObject.h"
#include "game/game_data/UpgradeChainBalanceObject.h"

namespace GameDataTest {
namespace {

using namespace TolvarGame::Balance::Halvern;
using GameData::BalanceAsset;
using GameData::BalanceCastError;
using GameData::BalanceDataAsset;

// The caller owns the result and has to keep it for as long as a handle from the store is expected
// to find the asset.
template <class Asset>
std::unique_ptr<Asset> Make(const std::string& id) {
  auto a = std::make_unique<Asset>();
  a->SetId(id);
  return a;
}

// GoogleTest constructs a new fixture for each test, so the store starts empty and the tests can
// compare absolute counts.
class BalanceStoreTest : public ::testing::Test {
 protected:
  // Refusals log warnings on purpose here; they stay out of the console but still reach the
  // capture.
  void SetUp() override { dreeve::Log::SetConsoleEnabled(false); }
  BalanceAsset store;
  dreeve::LogCapture logs;
};

TEST_F(BalanceStoreTest, TheFirstAssetOfAnIdStaysAndLaterOnesAreRefusedWithAWarning) {
  auto coin = Make<MaterialObjectAsset>("Coin");
  // The values 1 and 9 tell the two Coin records apart, so the lookup below shows which one was
  // kept.
  coin->Value()->BackpackUse = 1;
  auto again = Make<MaterialObjectAsset>("Coin");
  again->Value()->BackpackUse = 9;
  auto unnamed = Make<MaterialObjectAsset>("");
  EXPECT_TRUE(store.AddAsset(coin.get()));
  EXPECT_FALSE(store.AddAsset(again.get()));
  EXPECT_FALSE(store.AddAsset(unnamed.get()));
  EXPECT_FALSE(store.AddAsset<MaterialObjectAsset>(nullptr));
  EXPECT_EQ(logs.Count(dreeve::LogLevel::Warning, "Can't add balance object with id: Coin"), 1);
  // Three refusals leave two entries: the duplicate and the empty id are logged, the null pointer
  // is turned away silently. With an empty id nothing follows the colon.
  ASSERT_EQ(logs.Entries().size(), 2u);
  EXPECT_EQ(logs.Entries()[1].message, "Can't add balance object with id: ");
  EXPECT_EQ(store.GetObject<MaterialObject>("Coin")->BackpackUse, 1);
  // The same address comes back, so the store refers to the caller's asset and does not copy it.
  EXPECT_EQ(store.GetObjectAsset<MaterialObjectAsset>("Coin").Get(), coin.get());
  EXPECT_EQ(store.GetCountOf<MaterialObject>(), 1);
  EXPECT_EQ(store.Assets().size(), 1u);
}

TEST_F(BalanceStoreTest, LookUpsByExactTypeAndCastErrors) {
  auto coin = Make<MaterialObjectAsset>("Coin");
  auto axe = Make<ToolObjectAsset>("Axe1");
  auto shovel = Make<ToolObjectAsset>("Shovel1");
  store.AddAsset(coin.get());
  store.AddAsset(axe.get());
  store.AddAsset(shovel.get());

  // An unknown id is an ordinary answer, null or an empty handle; a known id asked for as the
  // wrong type throws.
  EXPECT_EQ(store.GetObject<MaterialObject>("Nothing"), nullptr);
  EXPECT_FALSE(store.GetObjectAsset<MaterialObjectAsset>("Nothing"));
  EXPECT_THROW((void)store.GetObject<ToolObject>("Coin"), BalanceCastError);
  EXPECT_THROW((void)store.GetObjectAsset<ToolObjectAsset>("Coin"), BalanceCastError);
  EXPECT_TRUE(store.HasObject<ToolObject>("Coin"));  // the type plays no part

  std::vector<std::string> tools;
  for (const auto& t : store.GetAll<ToolObject>()) tools.push_back(t->Id());
  // Coin is skipped by its type. Axe1 before Shovel1 is both the order of adding and alphabetical
  // order, so this does not settle which of the two the store follows.
  EXPECT_EQ(tools, (std::vector<std::string>{"Axe1", "Shovel1"}));
  EXPECT_TRUE(store.GetAll<GameData::BalanceObject>().ToList().empty());  // only exact types
  EXPECT_EQ(store.GetAllObjectAssets<ToolObjectAsset>().ToList().size(), 2u);
  // Counting accepts an asset type as well as a record type: this asks for tool assets, the count
  // after Clear asks for tool records.
  EXPECT_EQ(store.GetCountOf<ToolObjectAsset>(), 2);
  EXPECT_EQ(store.GetCountOf<BalanceDataAsset>(), 0);  // only strict subtypes count as assets

  // Only Coin matches at this point; Ruby joins before the sequence is enumerated, which gives the
  // 2 below.
  auto lazy = store.GetAll<MaterialObject>();
  auto ruby = Make<MaterialObjectAsset>("Ruby");
  store.AddAsset(ruby.get());
  EXPECT_EQ(lazy.ToList().size(), 2u);  // looked up when enumerated

  store.Clear();
  EXPECT_EQ(store.GetObject<MaterialObject>("Coin"), nullptr);
  EXPECT_EQ(store.GetCountOf<ToolObject>(), 0);
}

TEST_F(BalanceStoreTest, AnAssetReleasedByTheCatalogReadsAbsentThroughItsHandle) {
  auto coin = Make<MaterialObjectAsset>("Coin");
  store.AddAsset(coin.get());
  auto handle = store.GetObjectAsset<MaterialObjectAsset>("Coin");
  // The store is not told about this: its entry for Coin remains and only the asset object dies.
  coin.reset();
  EXPECT_FALSE(handle);
  EXPECT_NE(store.GetObject<MaterialObject>("Coin"), nullptr);  // the record is shared, not dangling
}

TEST_F(BalanceStoreTest, AssetIdsAreTheirRecordIds) {
  MaterialObjectAsset a;
  // With no record attached, the id reads as empty text. After SetId a record is there again and
  // carries the new id.
  a.value.reset();
  EXPECT_EQ(a.Id(), "");
  a.SetId("Wood");
  EXPECT_EQ(a.Value()->Id(), "Wood");
  EXPECT_TRUE(a.Value()->IsPremium());  // a new material weighs nothing
  EXPECT_EQ(a.NonInteractablePrefabKey(), "");
  EXPECT_THROW((void)MaterialObjectAsset::RecordOf(nullptr), std::invalid_argument);
}

TEST(ToolObject, AvailableFromStartWhenTheIdEndsInOne) {
  // Only the last character counts: "Axe11" passes and "Shovel10" fails. A newline after the 1
  // does not spoil the match, and a lone "1" is enough.
  const std::pair<const char*, bool> cases[] = {{"Axe1", true},      {"Axe11", true}, {"Shovel1", true},
                                                {"Shovel10", false}, {"Axe2", false}, {"Axe1\n", true},
                                                {"1", true},         {"", false}};
  for (const auto& [id, expected] : cases) {
    ToolObject t;
    t.SetId(id);
    EXPECT_EQ(t.IsAvailableFromStart(), expected) << id;
  }
  // A new tool has an empty NextLevelId, which means there is no next level.
  ToolObject t;
  EXPECT_FALSE(t.HasNextLevel());
  t.NextLevelId = "Axe2";
  EXPECT_TRUE(t.HasNextLevel());
}

TEST(ToolModel, PrefabNamesAndEnumNames) {
  EXPECT_EQ(GameData::ToPrefabName(GameData::ToolModel::Pickaxe), "Prefab_pickaxe");
  EXPECT_EQ(GameData::ToPrefabName(GameData::ToolModel::Machete), "Prefab_machete");
  EXPECT_EQ(GameData::ToPrefabName(GameData::ToolModel::None), "");
  // A number outside the enumeration gives an empty name, the same as None, and does not throw.
  EXPECT_EQ(GameData::ToPrefabName(static_cast<GameData::ToolModel>(42)), "");
  // The two enumerations order their members differently: names, not numbers, are authored.
  EXPECT_EQ(static_cast<int>(*GameData::ParseToolType("Pickaxe")), 2);
  // Pickaxe is 2 as a tool type and 4 as a tool model, so casting one enumeration to the other
  // would select a different member.
  EXPECT_EQ(static_cast<int>(*GameData::ParseToolModel("Pickaxe")), 4);
  EXPECT_FALSE(GameData::ParseMiningAnimation("None"));
}

TEST(UpgradeChain, PricesAndTemplatesByStage) {
  GameData::PriceBalanceObjectAsset p0, p1;
  p0.Value()->PriceMaterials = {{"Wood", 2}, {"Wood", 3}};
  p1.Value()->PriceMaterials = {{"Stone", 1}};
  GameData::UpgradeChainBalanceObjectAsset chain;
  // The references are made from the addresses of local objects, so p0 and p1 have to outlive the
  // reads through the chain. Being declared first, they are destroyed after it.
  chain.Value()->Prices = {dreeve::Ref<GameData::PriceBalanceObjectAsset>(&p0),
                           dreeve::Ref<GameData::PriceBalanceObjectAsset>(&p1)};
  // The unset middle reference makes stage 1 answer with no key although its index is in range.
  chain.Prefabs = {dreeve::AssetReference("Stage0"), dreeve::AssetReference(), dreeve::AssetReference("Stage2")};

  auto price = chain.GetPrice(0);
  ASSERT_TRUE(price);
  EXPECT_EQ(price->StacksCount(), 2);  // copied without merging
  price->Remove({"Wood", 2});          // the caller's copy: the authored price stays
  // AmountOf reads the first Wood entry, 2. Had Remove reached the authored list, that entry would
  // be gone and the answer would be 3.
  EXPECT_EQ(chain.GetPrice(0)->AmountOf("Wood"), 2);
  EXPECT_TRUE(chain.GetPrice(1));  // the last price index
  struct Case {
    int stage;
    bool hasPrice;
    bool canUpgrade;
    std::optional<std::string> prefab;
  };
  // With two prices, stages 0 and 1 have one. Upgrading is allowed up to stage 2, the number of
  // prices, so stage 2 may upgrade without a price and stage 3 may not.
  const Case cases[] = {
      {0, true, true, "Stage0"},
      {1, true, true, std::nullopt},
      {2, false, true, "Stage2"},
      // Below 0 there is no price and no template, but the level is still at most the number of
      // prices, so an upgrade is allowed as the rule reads.
      {3, false, false, std::nullopt},
      {-1, false, true, std::nullopt},
      {-1000, false, true, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stage);
    EXPECT_EQ(chain.GetPrice(c.stage) != nullptr, c.hasPrice);
    EXPECT_EQ(chain.CanUpgradeStage(c.stage), c.canUpgrade);
    EXPECT_EQ(chain.GetPrefabKey(c.stage), c.prefab);
  }
}

}  // namespace
}  // namespace GameDataTest
