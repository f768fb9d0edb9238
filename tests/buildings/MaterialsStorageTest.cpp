// The materials storage: its committed collection decides, its arrived collection follows the
// flights, and the full event comes with the arrival that completes the price, before that
// arrival's state change; prices with repeated lines, no price, authored prices; arrivals that
// outlive their storage or their payment.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "game/buildings/MaterialsPriceAuthoring.h"
#include "game/buildings/MaterialsPriceChangable.h"
#include "tests/buildings/BuildingsTestSupport.h"

namespace Buildings::test {
namespace {

using GameData::MaterialStack;
using GameData::MaterialStackCollection;

class MaterialsStorageTest : public BuildingsTest {
 protected:
  /// A storage asking `lines` (through a changeable price, as a building stage's).
  MaterialsStorage* Priced(std::vector<MaterialStack> lines) {
    prices.push_back(std::make_unique<MaterialsPriceChangable>());
    const MaterialStackCollection price(lines);
    prices.back()->SetPrice(&price);
    return MakeStorage(prices.back().get());
  }
  /// Records the storage's events as "full@0.70" and "state@0.70=Wood:3".
  void Listen(MaterialsStorage* storage) {
    tokens.push_back(storage->OnContainerFull.Subscribe([this] { events.push_back("full@" + Now()); }));
    tokens.push_back(storage->OnStateChanged.Subscribe([this](const GameData::IMaterialStackCollection& arrived) {
      events.push_back("state@" + Now() + "=" + Describe(arrived));
    }));
  }
  static std::string Now() {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", dreeve::Time::time());
    return text;
  }

  std::vector<std::unique_ptr<MaterialsPriceChangable>> prices;
  std::vector<std::string> events;
  std::vector<dreeve::Subscription> tokens;
};

// Price {wood 3}: three units committed 0.1 s apart, each arriving 0.5 s later. The storage is
// full from the third commit (a fourth adds nothing), its labels see the units as they land, and
// the full event comes with the third landing, before its state change.
TEST_F(MaterialsStorageTest, TheCommittedCollectionDecidesAndTheCompletingArrivalRaisesFullFirst) {
  Open();
  MaterialsStorage* storage = Priced({{"Wood", 3}});
  storage->Initialize(nullptr);
  Listen(storage);
  events.clear();
  const float start = dreeve::Time::time();
  for (int unit = 0; unit < 3; ++unit) {
    EXPECT_FALSE(storage->IsFull());
    storage->AddWithDelay({"Wood", 1}, 0.5f);
    Steps(5);
  }
  EXPECT_TRUE(storage->IsFull());
  EXPECT_EQ(storage->CurrentMaterials().AmountOf("Wood"), 3);
  EXPECT_EQ(storage->ArrivedMaterials().AmountOf("Wood"), 0);
  EXPECT_TRUE(storage->RemainingMaterials().empty());
  StepSeconds(0.65f - (dreeve::Time::time() - start));
  storage->AddWithDelay({"Wood", 1}, 0.5f);  // refused: the storage is full
  EXPECT_EQ(storage->CurrentMaterials().AmountOf("Wood"), 3);
  StepSeconds(1);
  // Each landing 0.5 s after its commit (give or take the frame the delay ends in), in order.
  ASSERT_EQ(events.size(), 4u);
  const float first = std::stof(events[0].substr(6, 4));
  EXPECT_NEAR(first - start, 0.5f, 0.021f);
  char expected[4][32];
  std::snprintf(expected[0], 32, "state@%.2f=Wood:1", first);
  std::snprintf(expected[1], 32, "state@%.2f=Wood:2", first + 0.1f);
  std::snprintf(expected[2], 32, "full@%.2f", first + 0.2f);
  std::snprintf(expected[3], 32, "state@%.2f=Wood:3", first + 0.2f);
  EXPECT_THAT(events, ::testing::ElementsAre(expected[0], expected[1], expected[2], expected[3]));
}

// What a price asks of the committed collection: one entry per material, at its largest line's
// shortfall (a chain's price is copied without merging, so a material may come twice), the same
// test as the fullness; an empty price is full, and a storage that was never priced is not
// payable at all.
TEST_F(MaterialsStorageTest, FullnessAndWhatIsMissingAgreeForEveryPrice) {
  struct Case {
    const char* name;
    std::vector<MaterialStack> price;  // empty with priced = false: never priced
    bool priced;
    std::vector<MaterialStack> committed;
    std::string missing;  // "-" for nothing
    bool full;
  };
  const Case cases[] = {
      {"two materials", {{"Wood", 5}, {"Stone", 2}}, true, {{"Wood", 2}}, "Wood:3,Stone:2", false},
      {"one paid", {{"Wood", 5}, {"Stone", 2}}, true, {{"Wood", 5}}, "Stone:2", false},
      {"paid", {{"Wood", 5}, {"Stone", 2}}, true, {{"Stone", 2}, {"Wood", 5}}, "-", true},
      {"repeated, smaller second", {{"Wood", 3}, {"Wood", 2}}, true, {}, "Wood:3", false},
      {"repeated, larger second",
       {{"Wood", 2}, {"Stone", 1}, {"Wood", 3}},
       true,
       {{"Wood", 2}},
       "Wood:1,Stone:1",
       false},
      {"repeated, the larger met", {{"Wood", 3}, {"Wood", 3}}, true, {{"Wood", 3}}, "-", true},
      {"empty price", {}, true, {}, "-", true},
      {"never priced", {}, false, {}, "-", false},
  };
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MaterialsStorage* storage;
    if (c.priced) {
      storage = Priced(c.price);
    } else {
      prices.push_back(std::make_unique<MaterialsPriceChangable>());
      storage = MakeStorage(prices.back().get());
    }
    storage->Initialize(std::make_shared<MaterialStackCollection>(c.committed));
    EXPECT_EQ(DescribeMissing(*storage), c.missing);
    EXPECT_EQ(storage->IsFull(), c.full);
    if (!c.full) {
      const int before = storage->CurrentMaterials().Count();
      storage->AddWithDelay({"Wood", 1}, 0);
      EXPECT_EQ(storage->CurrentMaterials().Count(), before + (c.priced ? 1 : 0))
          << "a storage without a price takes nothing";
    }
  }
}

// `Initialize` shares the collection it is given (what the building saves) and starts a payment:
// a collection that already holds the price raises full at once, then the state change; the
// arrived collection starts again from the committed one, and a unit still in flight from the
// payment before arrives nowhere.
TEST_F(MaterialsStorageTest, InitializeSharesTheCollectionAndStartsAFreshPayment) {
  Open();
  MaterialsStorage* storage = Priced({{"Stone", 2}});
  Listen(storage);
  storage->Initialize(std::make_shared<MaterialStackCollection>(std::vector<MaterialStack>{{"Stone", 2}}));
  EXPECT_THAT(events, ::testing::ElementsAre("full@" + Now(), "state@" + Now() + "=Stone:2"));

  auto shared = std::make_shared<MaterialStackCollection>(std::vector<MaterialStack>{{"Stone", 1}});
  events.clear();
  storage->Initialize(shared);
  EXPECT_THAT(events, ::testing::ElementsAre("state@" + Now() + "=Stone:1"));
  EXPECT_EQ(Describe(storage->ArrivedMaterials()), "Stone:1") << "the earlier payment's units are not shown";
  storage->AddWithDelay({"Stone", 1}, 0.5f);
  EXPECT_EQ(shared->AmountOf("Stone"), 2) << "the committed collection is the one handed in";
  EXPECT_EQ(storage->SharedCurrentMaterials(), shared);

  // That unit is still in flight when the next payment starts: it lands nowhere.
  Steps(5);
  events.clear();
  storage->Initialize(std::make_shared<MaterialStackCollection>());
  StepSeconds(1);
  EXPECT_THAT(events, ::testing::ElementsAre(::testing::StartsWith("state@")));
  EXPECT_EQ(Describe(storage->ArrivedMaterials()), "-");
  EXPECT_EQ(Describe(storage->CurrentMaterials()), "-");
}

// Arrivals wait on the storage: once its object is destroyed (a restart while pieces fly), the
// pending arrivals end without touching it or the price it asked.
TEST_F(MaterialsStorageTest, ArrivalsPendingWhenTheStorageGoesEndWithoutEffect) {
  Open();
  MaterialsStorage* storage = Priced({{"Wood", 2}});
  storage->Initialize(nullptr);
  Listen(storage);
  storage->AddWithDelay({"Wood", 1}, 0.5f);
  storage->AddWithDelay({"Wood", 1}, 0.3f);
  events.clear();
  dreeve::Destroy(storage->gameObject());
  prices.clear();
  StepSeconds(1);
  EXPECT_THAT(events, ::testing::IsEmpty());
}

// A tile's authored price: lines of one material merge by summing once the component is read;
// validation names an empty list and a line without its material.
TEST_F(MaterialsStorageTest, AnAuthoredPriceMergesItsLinesAndValidationNamesBadOnes) {
  struct Case {
    const char* key;
    const char* lines;
    std::string price;
    const char* error;  // empty: valid
  };
  const Case cases[] = {
      {"Price_Merged",
       R"([{"material": {"asset": "Material_Wood"}, "amount": 2}, {"material": {"asset": "Material_Stone"}},
           {"material": {"asset": "Material_Wood"}, "amount": 3}])",
       "Wood:5,Stone:1", ""},
      {"Price_Empty", "[]", "-", "Empty Price!"},
      {"Price_NoMaterial", R"([{"material": {"asset": "Material_Wood"}, "amount": 2}, {"amount": 4}])", "Wood:2,:4",
       "Invalid Price!"},
  };
  for (const Case& c : cases)
    Entry(c.key, "template",
          std::string(R"({"name": "Tile", "components": [{"type": "MaterialsPriceAuthoring", "materials": )") +
              c.lines + "}]}");
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    dreeve::LogCapture logs;
    auto* price = Catalog().Instantiate(c.key)->GetComponent<MaterialsPriceAuthoring>();
    EXPECT_EQ(Describe(MaterialStackCollection(price->FullPrice())), c.price);
    EXPECT_EQ(price->ValidateMaterialsWithLog(), *c.error == '\0');
    EXPECT_EQ(logs.Count(dreeve::LogLevel::Error), *c.error == '\0' ? 0 : 1);
    if (*c.error != '\0') {
      EXPECT_EQ(logs.Count(dreeve::LogLevel::Error, c.error), 1);
    }
  }
}

// A building stage's price takes a collection's lines as they are (a repeated material stays two
// lines) and keeps them when handed nothing.
TEST_F(MaterialsStorageTest, AChangeablePriceKeepsRepeatedLinesAndIgnoresNull) {
  MaterialsPriceChangable price;
  EXPECT_FALSE(price.HasPrice());
  const MaterialStackCollection lines(std::vector<MaterialStack>{{"Wood", 3}, {"Wood", 2}});
  price.SetPrice(&lines);
  price.SetPrice(nullptr);
  ASSERT_TRUE(price.HasPrice());
  EXPECT_EQ(price.FullPrice(), (std::vector<MaterialStack>{{"Wood", 3}, {"Wood", 2}}));
}

}  // namespace
}  // namespace Buildings::test
