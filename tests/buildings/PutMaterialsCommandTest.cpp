// The put command and the zone's put interaction: what one firing takes from the backpack and
// commits (repeated price lines and unknown materials included), how its pieces fly and land, the
// flight time under acceleration, the angle table, and standing in a real zone until the storage
// is full.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/buildings/MaterialsPriceChangable.h"
#include "game/buildings/PutMaterialsInteraction.h"
#include "tests/buildings/BuildingsTestSupport.h"

namespace Buildings::test {
namespace {

using GameData::MaterialStack;
using GameData::MaterialStackCollection;

class PutMaterialsCommandTest : public BuildingsTest {
 protected:
  MaterialsStorage* Priced(std::vector<MaterialStack> lines, std::vector<MaterialStack> committed = {}) {
    prices.push_back(std::make_unique<MaterialsPriceChangable>());
    const MaterialStackCollection price(lines);
    prices.back()->SetPrice(&price);
    MaterialsStorage* storage = MakeStorage(prices.back().get());
    storage->Initialize(std::make_shared<MaterialStackCollection>(committed));
    return storage;
  }
  void Carry(const std::vector<MaterialStack>& stacks) {
    for (const MaterialStack& stack : stacks) Backpack().AddMaterials(stack);
  }
  std::string Carried() {
    MaterialStackCollection held;
    for (const auto& [id, units] : Backpack().Content()) held.Add({id, units});
    return Describe(held);
  }
  /// One firing from `player` into `storage`, landing at `to`.
  void Fire(MaterialsStorage* storage, dreeve::GameObject* player, dreeve::Vector3 to, float acceleration = 1,
            std::function<void()> onAdded = {}) {
    Runner().Execute<PutMaterialsCommand>(PutMaterialsData{storage, player, to, std::move(onAdded), acceleration});
  }
  /// The flying pieces out of their pools now.
  std::vector<dreeve::GameObject*> Flying() {
    std::vector<dreeve::GameObject*> found;
    for (dreeve::GameObject* root : engine->ActiveScene().RootObjects())
      if (root != nullptr && root->activeSelf() && root->Name().rfind("Flying", 0) == 0) found.push_back(root);
    return found;
  }

  std::vector<std::unique_ptr<MaterialsPriceChangable>> prices;
};

// One firing moves one unit of each material the storage still lacks and the backpack holds. A
// material on two price lines is asked once, for its largest line's shortfall: {wood 3, wood 2}
// with one wood carried commits that one wood and no other, and {wood 3, wood 3} with two committed
// takes the one missing wood only (the rest stays in the backpack, none is lost to a full storage).
TEST_F(PutMaterialsCommandTest, OneFiringPaysOneUnitOfEachMissingMaterialTheBackpackHolds) {
  struct Case {
    const char* name;
    std::vector<MaterialStack> price, committed, carried;
    std::string committedAfter, carriedAfter;
    int pieces;
  };
  const Case cases[] = {
      {"only the missing one",
       {{"Wood", 5}, {"Stone", 2}},
       {{"Wood", 5}},
       {{"Stone", 7}, {"Wood", 3}},
       "Wood:5,Stone:1",
       "Stone:6,Wood:3",
       1},
      {"one of each", {{"Wood", 5}, {"Stone", 2}}, {}, {{"Wood", 1}, {"Stone", 1}}, "Wood:1,Stone:1", "-", 2},
      {"nothing carried of it", {{"Wood", 5}}, {}, {{"Stone", 4}}, "-", "Stone:4", 0},
      {"repeated line, one carried", {{"Wood", 3}, {"Wood", 2}}, {}, {{"Wood", 1}}, "Wood:1", "-", 1},
      {"repeated line, one missing", {{"Wood", 3}, {"Wood", 3}}, {{"Wood", 2}}, {{"Wood", 5}}, "Wood:3", "Wood:4", 1},
      {"paid", {{"Wood", 2}}, {{"Wood", 2}}, {{"Wood", 5}}, "Wood:2", "Wood:5", 0},
  };
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [id, units] : std::map<std::string, int>(Backpack().Content()))
      Backpack().RemoveMaterials({id, units});
    Carry(c.carried);
    MaterialsStorage* storage = Priced(c.price, c.committed);
    const int outBefore = Plays("MaterialOut");
    const auto paidBefore = Statistics().UnitsPaid();
    Fire(storage, nullptr, dreeve::Vector3(0, 0, 0));
    EXPECT_EQ(Describe(storage->CurrentMaterials()), c.committedAfter);
    EXPECT_EQ(Carried(), c.carriedAfter);
    EXPECT_EQ(Statistics().UnitsPaid() - paidBefore, c.pieces);
    EXPECT_EQ(Plays("MaterialOut") - outBefore, c.pieces > 0 ? 1 : 0);
    StepSeconds(0.6f);
    EXPECT_EQ(Describe(storage->ArrivedMaterials()), c.committedAfter) << "every committed unit arrived";
  }
}

// Price {wood 5, stone 2}, one of each carried: "MaterialOut" at once, two pieces on the channels
// 0 and 1 (here bowed to either side, without height), and after the flight at acceleration 1
// (0.5 s) "MaterialIn" once and the added event once; the pieces land on the point and go back to
// their pools.
TEST_F(PutMaterialsCommandTest, TheFiringsPiecesFlyOnTheirChannelsAndLandTogether) {
  Open();
  PutMaterialsCommand& command = PutCommand();
  command.jumpEase = dreeve::Ease::Linear;
  command.deviateJumpData.JumpPowerRange = dreeve::Vector2(1, 1);
  command.deviateJumpData.DeviatePowerRange = dreeve::Vector2(2, 2);
  command.deviateJumpData.ChannelDeviateAndgles = {90, -90};
  Carry({{"Wood", 1}, {"Stone", 1}});
  MaterialsStorage* storage = Priced({{"Wood", 5}, {"Stone", 2}});
  dreeve::GameObject* player = dreeve::GameObject::Create("Player");
  const dreeve::Vector3 landing(0, 0, 4);
  int added = 0;
  const float start = dreeve::Time::time();
  Fire(storage, player, landing, 1, [&] { ++added; });
  EXPECT_EQ(Plays("MaterialOut"), 1);

  float woodMost = 0, stoneLeast = 0, highest = 0;
  float arrivedAt = -1;
  auto arrived = storage->OnStateChanged.Subscribe([&](const GameData::IMaterialStackCollection&) {
    if (arrivedAt < 0) arrivedAt = dreeve::Time::time();
  });
  for (int frame = 0; frame < 40; ++frame) {
    Steps(1);
    for (dreeve::GameObject* piece : Flying()) {
      const dreeve::Vector3 at = piece->transform()->Position();
      highest = std::max(highest, at.y);
      if (piece->Name().find("Wood") != std::string::npos) woodMost = std::max(woodMost, at.x);
      if (piece->Name().find("Stone") != std::string::npos) stoneLeast = std::min(stoneLeast, at.x);
    }
    if (frame == 10) {
      EXPECT_EQ(Flying().size(), 2u);
    }
  }
  EXPECT_GT(woodMost, 1.5f) << "channel 0 (90 degrees) bows to one side";
  EXPECT_LT(stoneLeast, -1.5f) << "channel 1 (-90 degrees) to the other";
  EXPECT_LT(highest, 1e-3f) << "a fully bowed flight does not rise";
  EXPECT_NEAR(arrivedAt - start, 0.5f, 0.021f);
  EXPECT_EQ(Plays("MaterialIn"), 1);
  EXPECT_EQ(added, 1);
  EXPECT_THAT(Flying(), ::testing::IsEmpty());
  auto& pools = Service<Foundation::InstancePoolService>();
  EXPECT_EQ(pools.FindPool("FlyingWood")->CountInactive() + pools.FindPool("FlyingStone")->CountInactive(), 2);
}

// The flight, the arrival, the landing sound and the added event take `initJumpDuration` (0.5 s)
// divided by the zone's acceleration; an acceleration below 1 counts as 1.
TEST_F(PutMaterialsCommandTest, TheFlightTimeIsTheInitialDurationOverTheAcceleration) {
  struct Case {
    float acceleration, seconds;
  };
  const Case cases[] = {{1, 0.5f}, {1.25f, 0.4f}, {2, 0.25f}, {0.5f, 0.5f}};
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.acceleration);
    Carry({{"Wood", 1}});
    MaterialsStorage* storage = Priced({{"Wood", 1}});
    float arrivedAt = -1, addedAt = -1;
    auto arrived = storage->OnStateChanged.Subscribe(
        [&](const GameData::IMaterialStackCollection&) { arrivedAt = dreeve::Time::time(); });
    const float start = dreeve::Time::time();
    Fire(storage, nullptr, dreeve::Vector3(0, 0, 2), c.acceleration, [&] { addedAt = dreeve::Time::time(); });
    EXPECT_FLOAT_EQ(PutCommand().CurrentJumpDuration(), c.seconds);
    StepSeconds(0.7f);
    EXPECT_NEAR(arrivedAt - start, c.seconds, 0.021f);
    EXPECT_NEAR(addedAt - start, c.seconds, 0.021f);
    EXPECT_TRUE(storage->IsFull());
    EXPECT_THAT(Flying(), ::testing::IsEmpty());
  }
}

// The angle of a channel shares a flight between height and bow: (1 - |a / 90|) of the jump
// range, a / 90 of the bow range. The bundled shape has five angles; a command whose table is
// empty flies straight (angle 0) and one whose table is too short wraps round it, each warned once
// with the asset's file and field.
TEST_F(PutMaterialsCommandTest, TheAngleTableSharesHeightAndBowAndAnEmptyOrShortOneIsWarned) {
  PutMaterialsCommand::DeviateJumpData shape;
  shape.JumpPowerRange = dreeve::Vector2(2, 2);
  shape.DeviatePowerRange = dreeve::Vector2(3, 3);
  struct Case {
    std::vector<float> angles;
    int channel;
    float jump, bow;
  };
  const Case cases[] = {
      {{}, 0, 2, 0},
      {{}, 3, 2, 0},
      {{0, 90, -90, 45}, 0, 2, 0},
      {{0, 90, -90, 45}, 1, 0, 3},
      {{0, 90, -90, 45}, 2, 0, -3},
      {{0, 90, -90, 45}, 3, 1, 1.5f},
      {{0, 45}, 2, 2, 0},
      {{0, 45}, 5, 1, 1.5f},
  };
  for (const Case& c : cases) {
    shape.ChannelDeviateAndgles = c.angles;
    EXPECT_FLOAT_EQ(shape.GetJumpPower(c.channel), c.jump) << c.angles.size() << " angles, channel " << c.channel;
    EXPECT_FLOAT_EQ(shape.GetDeviatePower(c.channel), c.bow) << c.angles.size() << " angles, channel " << c.channel;
  }

  Entry("PutMaterialsCommand", "asset", R"({"type": "PutMaterialsCommand", "jumpEase": "Linear",
      "deviateJumpData": {"JumpPowerRange": [1, 1], "DeviatePowerRange": [2, 2], "ChannelDeviateAndgles": []}})",
        "Command");
  Open();
  LoadCommands();
  dreeve::LogCapture logs;
  Carry({{"Wood", 2}, {"Stone", 2}});
  MaterialsStorage* storage = Priced({{"Wood", 2}, {"Stone", 2}});
  dreeve::GameObject* player = dreeve::GameObject::Create("Player");
  Fire(storage, player, dreeve::Vector3(0, 0, 4));
  float widest = 0, highest = 0;
  for (int frame = 0; frame < 30; ++frame) {
    Steps(1);
    for (dreeve::GameObject* piece : Flying()) {
      widest = std::max(widest, std::abs(piece->transform()->Position().x));
      highest = std::max(highest, piece->transform()->Position().y);
    }
  }
  Fire(storage, player, dreeve::Vector3(0, 0, 4));
  StepSeconds(0.6f);
  EXPECT_LT(widest, 1e-4f) << "no bow without angles";
  EXPECT_GT(highest, 0.5f) << "a straight high arc";
  EXPECT_TRUE(storage->IsFull());
  EXPECT_EQ(logs.Count(dreeve::LogLevel::Warning,
                       "PutMaterialsCommand.json: deviateJumpData.ChannelDeviateAndgles: "
                       "no angles: every flight goes straight"),
            1)
      << "once, naming the asset";
}

// A price naming a material the balance has no asset for: that line is skipped (its units stay in
// the backpack) and logged once; the rest is paid.
TEST_F(PutMaterialsCommandTest, AMaterialWithoutAnAssetIsSkippedAndLoggedOnce) {
  Open();
  dreeve::LogCapture logs;
  Carry({{"Ghost", 2}, {"Wood", 2}});
  MaterialsStorage* storage = Priced({{"Ghost", 2}, {"Wood", 2}});
  for (int firing = 0; firing < 3; ++firing) {
    Fire(storage, nullptr, dreeve::Vector3(0, 0, 0));
    StepSeconds(0.6f);
  }
  EXPECT_EQ(Describe(storage->CurrentMaterials()), "Wood:2");
  EXPECT_EQ(Carried(), "Ghost:2");
  EXPECT_EQ(logs.Count(dreeve::LogLevel::Error, "[PutMaterials] The material 'Ghost' of a price is skipped"), 1);
}

// A body standing in a real zone pays through the put interaction until the storage is full; the
// zone keeps firing after that, and those firings take nothing. The backpack drops by the price.
TEST_F(PutMaterialsCommandTest, StandingInTheZonePaysUntilFullThenTheFiringsTakeNothing) {
  Open();
  Carry({{"Wood", 5}, {"Stone", 2}});
  InteractionZone* zone = MakeZone(dreeve::Vector3(0, 0, 6));
  dreeve::GameObject* site = zone->gameObject();
  prices.push_back(std::make_unique<MaterialsPriceChangable>());
  const MaterialStackCollection price(std::vector<MaterialStack>{{"Wood", 3}, {"Stone", 1}});
  prices.back()->SetPrice(&price);
  auto* storage = site->AddComponent<MaterialsStorage>();
  storage->SetPriceComponent(prices.back().get());
  storage->Initialize(nullptr);
  auto* put = site->AddComponent<PutMaterialsInteraction>();
  put->target = storage;
  put->interactionZone = zone;
  site->SetActive(false);
  site->SetActive(true);  // the interaction listens from its enable
  container->InjectGameObject(*site);
  int added = 0;
  auto token = put->onMaterialAdded.AddListener([&] { ++added; });
  int firings = 0;
  auto counted = zone->onInteract.AddListener([&](dreeve::GameObject*) { ++firings; });

  MakeBody(dreeve::Vector3(0, 0, 6));
  StepSeconds(4);
  EXPECT_TRUE(storage->IsFull());
  EXPECT_EQ(Describe(storage->ArrivedMaterials()), "Wood:3,Stone:1");
  EXPECT_EQ(Carried(), "Stone:1,Wood:2");
  EXPECT_EQ(Plays("MaterialOut"), 3) << "wood and stone, wood, wood";
  EXPECT_EQ(Plays("MaterialIn"), 3);
  EXPECT_EQ(added, 3);
  EXPECT_GT(firings, 10);
  EXPECT_EQ(Statistics().Firings(), firings);
  EXPECT_EQ(Statistics().UnitsPaid(), 4);
}

}  // namespace
}  // namespace Buildings::test
