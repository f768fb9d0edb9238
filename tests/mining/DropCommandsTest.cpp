// The drop pipeline: a loot list shared out into piles per material, an amount split into piles,
// piles landing on the navigation mesh at the range, and the throw away from the player.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/game_data/DropCollectionBalance.h"
#include "game/mining/SpawnDropLootCommand.h"
#include "game/mining/SpawnDropLootOppositePlayerCommand.h"
#include "game/mining/SpawnMaterialCommand.h"
#include "game/mining/SpawnMaterialOppositePlayerCommand.h"
#include "game/mining/SpawnMaterialsInRangeCommand.h"
#include "tests/mining/MiningTestSupport.h"

namespace Mining::test {
namespace {

using dreeve::Vector3;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The number of piles is pieces * amount / total, rounded, and then held to the amount so that no
// pile is empty.
TEST(PilesOfAStackTest, RoundHalfToEvenInSinglePrecision) {
  struct Case {
    int pieces, amount, total, piles;
  };
  // Two cases tell rounding half to even from rounding half up: 1 * 5 / 2 = 2.5 must give 2 and
  // not 3, and 6 * 1 / 12 = 0.5 must give 0 and not 1. The other ties come out the same either
  // way, by their value or by the limit of the amount.
  for (const Case& c : {Case{6, 7, 10, 4}, Case{6, 3, 10, 2},   // 4.2 and 1.8
                        Case{6, 1, 4, 1}, Case{6, 2, 4, 2},     // 1.5 rounds to 2, kept to the 1 unit
                        Case{6, 1, 12, 0}, Case{6, 11, 12, 6},  // 0.5 to 0, 5.5 to 6
                        Case{5, 2, 4, 2}, Case{1, 5, 2, 2},     // 2.5 to 2
                        Case{7, 4, 8, 4}, Case{6, 4, 3, 4},     // 3.5 to 4; 8 kept to the 4 units
                        Case{6, 1, std::numeric_limits<int>::max(), 0}}) {
    SCOPED_TRACE(std::to_string(c.pieces) + " x " + std::to_string(c.amount) + " / " + std::to_string(c.total));
    EXPECT_EQ(SpawnDropLootCommand::PilesOf(c.pieces, c.amount, c.total), c.piles);
  }
}

// Drives the drop commands through the runner and reads the result back from the pieces that are
// out in the scene. Each of the eight loot materials gets a piece template of its own, so a piece
// can be traced to its material; Wood and Stone, used further down, are not set up here.
class DropTest : public MiningTest {
 protected:
  void SetUp() override {
    MiningTest::SetUp();
    for (const char* id : {"M1", "M2", "M3", "M4", "M5", "M6", "M7", "M8"}) {
      PieceTemplate(std::string("Piece") + id);
      Material(id, 1, std::string("Piece") + id);
    }
  }
  /// A loot list made in code.
  dreeve::Ref<GameData::DropCollectionBalanceAsset> Drop(std::vector<GameData::MaterialStack> stacks) {
    // The fixture owns the list and the caller gets a reference to it, so the list stays alive
    // while the command works over several frames. Holding it by unique_ptr keeps its address when
    // the vector grows.
    auto asset = std::make_unique<GameData::DropCollectionBalanceAsset>();
    // The size is read before the list is added, giving Loot0, Loot1 and so on, distinct within a
    // test.
    asset->SetId("Loot" + std::to_string(drops.size()));
    asset->Value()->DropMaterials = std::move(stacks);
    drops.push_back(std::move(asset));
    return drops.back().get();
  }
  /// The units of the pieces out now, per material, each material's piles largest first.
  std::map<std::string, std::vector<int>> Piles() {
    std::map<std::string, std::vector<int>> piles;
    for (MaterialInteractionObject* piece : LiveBorrowedPieces())
      piles[*piece->BalanceId()].push_back(piece->State().ValueInOnePiece);
    // Sorting through reverse iterators puts the largest first, so expectations do not depend on
    // the order in which pieces appear.
    for (auto& [id, units] : piles) std::sort(units.rbegin(), units.rend());
    return piles;
  }
  // Steps three frames before returning, so the piles a test expects must be out by then; the 0 in
  // the payload asks for no delay between them.
  void RunDrop(std::vector<GameData::MaterialStack> stacks) {
    Runner().Execute<SpawnDropLootCommand>(SpawnDropLootPayload{Drop(std::move(stacks)), Vector3(0, 1, 0), 0});
    Step(kFrame, 3);
  }

  std::vector<std::unique_ptr<GameData::DropCollectionBalanceAsset>> drops;
  // Created with the fixture and so before SetUp runs, which means that warnings raised during the
  // preparation count as well.
  dreeve::LogCapture log;
};

TEST_F(DropTest, ALootListIsSharedIntoPilesPerMaterial) {
  Open();
  // Six pieces are shared out over 10 units. M1 gets 6 * 7 / 10 = 4.2, so 4 piles for 7 units, and
  // M2 gets 1.8, so 2 piles for 3 units. Leftover units go one each to the first piles.
  RunDrop({{"M1", 7}, {"M2", 3}});
  EXPECT_THAT(Piles(), ElementsAre(std::pair{std::string("M1"), std::vector{2, 2, 2, 1}},
                                   std::pair{std::string("M2"), std::vector{2, 1}}));
  // The pieces are destroyed and a frame is stepped before the next drop; otherwise Piles() would
  // count the old ones too.
  for (MaterialInteractionObject* piece : LiveBorrowedPieces()) dreeve::Destroy(piece->gameObject());
  Step(kFrame);

  RunDrop({{"M1", 1}, {"M2", 1}, {"M3", 2}});  // shares 1.5, 1.5 and 3: a single pile of 1 each, then 1 + 1
  EXPECT_THAT(Piles(),
              ElementsAre(std::pair{std::string("M1"), std::vector{1}}, std::pair{std::string("M2"), std::vector{1}},
                          std::pair{std::string("M3"), std::vector{1, 1}}));
  for (MaterialInteractionObject* piece : LiveBorrowedPieces()) dreeve::Destroy(piece->gameObject());
  Step(kFrame);

  // M2 has 6 * 11 / 12 = 5.5, which rounds to 6 piles: five of 2 and one of 1. The lost unit of M1
  // is expected behaviour and must not be logged.
  RunDrop({{"M1", 1}, {"M2", 11}});  // M1's 0.5 rounds to 0: dropped nowhere
  EXPECT_THAT(Piles(), ElementsAre(std::pair{std::string("M2"), std::vector{2, 2, 2, 2, 2, 1}}));
  EXPECT_EQ(log.Count(dreeve::LogLevel::Warning) + log.Count(dreeve::LogLevel::Error), 0);
}

TEST_F(DropTest, EightMaterialsMakeAtLeastOnePileEach) {
  Open();
  // Each share is 6 * 1 / 8 = 0.75 and rounds up to 1, so the total of 8 piles exceeds the six
  // pieces that are shared out.
  RunDrop({{"M1", 1}, {"M2", 1}, {"M3", 1}, {"M4", 1}, {"M5", 1}, {"M6", 1}, {"M7", 1}, {"M8", 1}});
  EXPECT_EQ(LiveBorrowedPieces().size(), 8u);
}

// The shares divide by the sum of the amounts: a list without stacks, or whose sum is 0 or does
// not fit an int, has nothing to share and drops nothing (never NaN or absurd piles).
TEST_F(DropTest, ALootListWithoutAPositiveSumDropsNothing) {
  Open();
  struct Case {
    const char* name;
    std::vector<GameData::MaterialStack> stacks;
    const char* logged;
  };
  const int max = std::numeric_limits<int>::max();
  // The zero case has a stack that would be valid alone, so the sum decides before any stack is
  // looked at. The overflow case expects the exact sum in the message, 2 * 2147483647 =
  // 4294967294, so it must be added up in a type wider than int.
  for (const Case& c : {Case{"empty", {}, "holds no stacks"}, Case{"zero", {{"M1", 5}, {"M2", -5}}, "add up to 0"},
                        Case{"negative", {{"M1", -2}}, "add up to -2"},
                        Case{"overflow", {{"M1", max}, {"M2", max}}, "add up to 4294967294"}}) {
    SCOPED_TRACE(c.name);
    log.Clear();
    RunDrop(c.stacks);
    EXPECT_TRUE(LiveBorrowedPieces().empty());
    EXPECT_EQ(log.Count(dreeve::LogLevel::Warning, c.logged), 1);
  }
  EXPECT_EQ(Statistics().UnitsDropped(), 0);
}

TEST_F(DropTest, AStackOfNoUnitsOrOfAnUnknownMaterialIsSkipped) {
  Open();
  // The valid stack is still dropped in full when others in the list are skipped. M1's share is
  // held to its 4 units, giving four piles of 1.
  RunDrop({{"M1", 4}, {"M2", -1}, {"M3", 0}, {"Nowhere", 2}});
  EXPECT_THAT(Piles(), ElementsAre(std::pair{std::string("M1"), std::vector{1, 1, 1, 1}}));
  EXPECT_EQ(log.Count(dreeve::LogLevel::Warning, "The stack of 'M2' in the drop"), 1);
  EXPECT_EQ(log.Count(dreeve::LogLevel::Warning, "The stack of 'M3' in the drop"), 1);
  EXPECT_EQ(log.Count(dreeve::LogLevel::Error, "The material 'Nowhere' of the drop"), 1);
}

TEST_F(DropTest, AnAmountIsSplitIntoEvenPilesLargerFirstNeverEmpty) {
  Open();
  struct Case {
    int total, most;
    std::vector<int> piles;
  };
  // The larger piles take the remainder: 7 in 3 piles is 2 each with 1 left over, so 3, 2, 2. A
  // single unit makes one pile even when three are allowed, and a limit of 0 piles or an amount of
  // 0 makes none.
  for (const Case& c :
       {Case{1, 3, {1}}, Case{7, 3, {3, 2, 2}}, Case{6, 2, {3, 3}}, Case{5, 0, {}}, Case{0, 4, {}}, Case{-4, 2, {}}}) {
    SCOPED_TRACE(std::to_string(c.total) + " in at most " + std::to_string(c.most));
    Runner().Execute<SpawnMaterialsInRangeCommand>(
        SpawnMaterialsInRangePayload{Vector3(0, 1, 0), MaterialAsset("Wood"), 2, c.most, c.total, 0});
    Step(kFrame, 3);
    // Indexing the map yields an empty vector when no Wood is out, which is what the cases without
    // piles compare against.
    EXPECT_THAT(Piles()["Wood"], ElementsAreArray(c.piles));
    for (MaterialInteractionObject* piece : LiveBorrowedPieces()) dreeve::Destroy(piece->gameObject());
    Step(kFrame);
  }
  EXPECT_EQ(log.Count(dreeve::LogLevel::Warning, "A drop of -4 units of 'Wood' was not made"), 1);
}

TEST_F(DropTest, APieceOfNoUnitsIsNeverMade) {
  Open();
  // Both commands must refuse the amount with the same message, so each value is expected twice in
  // the log. No player is seated, and the throwing command has to cope with that as well.
  for (const int units : {0, -2}) {
    Runner().Execute<SpawnMaterialCommand>(
        SpawnMaterialPayload{MaterialAsset("Wood"), units, Vector3(0, 1, 0), dreeve::Vector2(1, 0)});
    Runner().Execute<SpawnMaterialOppositePlayerCommand>(
        SpawnMaterialOppositePlayerPayload{MaterialAsset("Wood"), units, Vector3(0, 1, 0)});
  }
  Step(kFrame, 3);
  EXPECT_TRUE(LiveBorrowedPieces().empty());
  EXPECT_EQ(log.Count(dreeve::LogLevel::Warning, "[SpawnMaterial] A piece of 'Wood' with 0 units was not made"), 2);
  EXPECT_EQ(log.Count(dreeve::LogLevel::Warning, "[SpawnMaterial] A piece of 'Wood' with -2 units was not made"), 2);
}

TEST_F(DropTest, PilesLandAtTheRangeOnTheMeshAndComeAtTheirPace) {
  Open();
  // A fixed seed makes the landing directions repeat from run to run.
  dreeve::Random::InitState(7);
  const Vector3 from(2, 1, -3);
  Runner().Execute<SpawnMaterialsInRangeCommand>(
      SpawnMaterialsInRangePayload{from, MaterialAsset("Stone"), 2.5f, 3, 3, 0.5f});
  // The payload asks for three units in three piles at range 2.5, half a second apart. The first
  // comes at once, and the two waits below bring one more each.
  Step(kFrame, 3);
  EXPECT_EQ(LiveBorrowedPieces().size(), 1u) << "one pile now";
  StepSeconds(0.5f);
  EXPECT_EQ(LiveBorrowedPieces().size(), 2u);
  StepSeconds(0.5f);
  EXPECT_EQ(LiveBorrowedPieces().size(), 3u);
  // Gives the last pile time to land; positions and colliders are checked after the flight.
  StepSeconds(0.6f);
  for (MaterialInteractionObject* piece : LiveBorrowedPieces()) {
    const Vector3 at = piece->transform()->Position();
    // Heights are set to 0 because the source is 1 above the ground and the range is measured
    // along it.
    EXPECT_NEAR(dreeve::Math::Distance(Vector3(at.x, 0, at.z), Vector3(from.x, 0, from.z)), 2.5f, 0.05f);
    EXPECT_TRUE(piece->targetCollider->enabled());
  }

  // Beyond the edge of the ground the landing point is the mesh's nearest point.
  Runner().Execute<SpawnMaterialsInRangeCommand>(
      SpawnMaterialsInRangePayload{Vector3(19, 1, 0), MaterialAsset("Wood"), 30, 1, 1, 0});
  Step(kFrame, 3);
  StepSeconds(0.6f);
  // The three Stone pieces from above are still out and pass through this check as well, being
  // close to their source near the middle of the ground.
  for (MaterialInteractionObject* piece : LiveBorrowedPieces()) {
    const Vector3 at = piece->transform()->Position();
    EXPECT_LE(std::max(std::abs(at.x), std::abs(at.z)), 20.f) << "on the ground";
  }
}

TEST_F(DropTest, AThrownPieceLandsBeyondTheSourceAwayFromThePlayer) {
  Open();
  // The player stands at z = -1 and the source at 0, so away from the player is along +z and the
  // piece must come down at z = 2 with x unchanged.
  SeatPlayer(Vector3(0, 0, -1));
  Runner().Execute<SpawnMaterialOppositePlayerCommand>(
      SpawnMaterialOppositePlayerPayload{MaterialAsset("Wood"), 3, Vector3(0, 0, 0)});
  Step(kFrame, 3);
  StepSeconds(0.6f);
  ASSERT_EQ(LiveBorrowedPieces().size(), 1u);
  Vector3 at = LiveBorrowedPieces().front()->transform()->Position();
  EXPECT_NEAR(at.x, 0.f, 0.05f);
  EXPECT_NEAR(at.z, 2.f, 0.05f);
  EXPECT_EQ(LiveBorrowedPieces().front()->State().ValueInOnePiece, 3);
  dreeve::Destroy(LiveBorrowedPieces().front()->gameObject());
  Step(kFrame);

  // The player on the source, or no player at all: no push.
  for (const bool seated : {true, false}) {
    SCOPED_TRACE(seated ? "on the source" : "no player");
    if (seated) {
      // With the player exactly on the source the direction between them has no length, so it
      // cannot be normalised. The piece must then land on the source itself, as it does without a
      // player.
      seat.player->SceneObject()->transform()->SetPosition(Vector3(5, 0, 5));
    } else {
      seat.player = nullptr;
    }
    Runner().Execute<SpawnMaterialOppositePlayerCommand>(
        SpawnMaterialOppositePlayerPayload{MaterialAsset("Wood"), 1, Vector3(5, 0, 5)});
    Step(kFrame, 3);
    StepSeconds(0.6f);
    ASSERT_EQ(LiveBorrowedPieces().size(), 1u);
    at = LiveBorrowedPieces().front()->transform()->Position();
    EXPECT_NEAR(at.x, 5.f, 0.05f);
    EXPECT_NEAR(at.z, 5.f, 0.05f);
    dreeve::Destroy(LiveBorrowedPieces().front()->gameObject());
    Step(kFrame);
  }
}

TEST_F(DropTest, ADigSiteThrowsASmallDropAndSharesOutALargerOne) {
  Open();
  SeatPlayer(Vector3(0, 0, -1));
  // A single unit goes out as one thrown piece and lands at z = 2, the same spot as with the plain
  // throwing command.
  Runner().Execute<SpawnDropLootOppositePlayerCommand>(SpawnDropLootPayload{Drop({{"M1", 1}}), Vector3(0, 0, 0), 0});
  Step(kFrame, 3);
  StepSeconds(0.6f);
  ASSERT_EQ(LiveBorrowedPieces().size(), 1u);
  EXPECT_NEAR(LiveBorrowedPieces().front()->transform()->Position().z, 2.f, 0.05f);
  dreeve::Destroy(LiveBorrowedPieces().front()->gameObject());
  Step(kFrame);

  Runner().Execute<SpawnDropLootOppositePlayerCommand>(SpawnDropLootPayload{Drop({{"M1", 2}}), Vector3(0, 0, 0), 0});
  Step(kFrame, 3);
  // With two units the loot is shared out instead: 6 * 2 / 2 = 6 piles, held to the 2 units, so
  // two piles of 1.
  EXPECT_THAT(Piles(), ElementsAre(std::pair{std::string("M1"), std::vector{1, 1}}));
}

}  // namespace
}  // namespace Mining::test
