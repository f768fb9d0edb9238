// Chests: the jump away from the player onto the mesh, touches that open (the player's first entry
// after landing) and those that do not, the drop scattered from above the chest, and the open
// animation that ends with the chest's object.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshSystem.h"
#include "game/treasure/SpawnChestCommand.h"
#include "tests/treasure/TreasureTestSupport.h"

namespace Treasure::test {
namespace {

using dreeve::Vector3;

class ChestTest : public TreasureTest {
 protected:
  /// Runs the spawn command as a Chest dig site does (with the jump) and steps until the chest
  /// exists; the chest.
  Chest* SpawnJumping(Vector3 at) {
    Runner().Execute<SpawnChestCommand>(SpawnChestPayload{dreeve::AssetReference("Prefab_Chest"),
                                                          DropAsset("Drop_Chest"), at, dreeve::Quaternion(1, 0, 0, 0),
                                                          nullptr, true, false});
    for (int i = 0; i < 10 && Spawner().ChestsCount() == 0; ++i) Step(kFrame);
    return FindChest();
  }
  Chest* FindChest() {
    for (dreeve::GameObject* root : engine->ActiveScene().RootObjects())
      if (auto* chest = root->GetComponent<Chest>(); chest != nullptr && !root->IsDestroying()) return chest;
    return nullptr;
  }
  /// A stranger: a kinematic body without the player's brain.
  dreeve::GameObject* Stranger(Vector3 at) {
    dreeve::GameObject* body = dreeve::GameObject::Create("Stranger");
    body->transform()->SetPosition(at);
    body->AddComponent<dreeve::CapsuleCollider>();
    body->AddComponent<dreeve::Rigidbody>()->SetIsKinematic(true);
    return body;
  }

  dreeve::LogCapture log;
};

TEST_F(ChestTest, ItJumpsAwayFromThePlayerAndLandsOnTheMesh) {
  OpenTreasure();
  SeatRealPlayer(Vector3(0, 0, 0));
  Chest* chest = SpawnJumping(Vector3(0, 0, 2));
  ASSERT_NE(chest, nullptr);
  EXPECT_FALSE(chest->CanInteract()) << "untouchable during the jump";
  EXPECT_EQ(chest->Id().rfind("Chest_", 0), 0u);
  StepSeconds(0.6f);
  EXPECT_TRUE(chest->CanInteract());
  const Vector3 landed = chest->transform()->Position();
  EXPECT_NEAR(landed.x, 0.f, 1e-3f);
  EXPECT_NEAR(landed.z, 5.f, 1e-2f) << "3 units on, away from the player";
  EXPECT_NEAR(landed.y, 0.f, 0.2f) << "on the mesh";
}

TEST_F(ChestTest, APlayerOnTheChestMakesItJumpInPlace) {
  OpenTreasure();
  SeatRealPlayer(Vector3(2, 0, 2));
  Chest* chest = SpawnJumping(Vector3(2, 0, 2));
  ASSERT_NE(chest, nullptr);
  StepSeconds(0.6f);
  EXPECT_NEAR(chest->transform()->Position().x, 2.f, 1e-3f);
  EXPECT_NEAR(chest->transform()->Position().z, 2.f, 1e-3f);
}

TEST_F(ChestTest, WithoutAMeshItJumpsToTheUnsnappedPoint) {
  OpenTreasure();
  dreeve::DestroyImmediate(engine->ActiveScene().RootObjects().front());  // the ground
  engine->System<dreeve::NavMeshSystem>().BuildNavMesh();
  SeatPlayer(Vector3(0, 0, 0));
  Chest* chest = SpawnJumping(Vector3(0, 1, 2));
  ASSERT_NE(chest, nullptr);
  StepSeconds(0.6f);
  // 3 units on along the way from the player, height included, where nothing snaps it.
  const Vector3 expected = Vector3(0, 1, 2) + glm::normalize(Vector3(0, 1, 2)) * 3.f;
  const Vector3 landed = chest->transform()->Position();
  EXPECT_NEAR(landed.x, expected.x, 1e-3f);
  EXPECT_NEAR(landed.y, expected.y, 1e-3f);
  EXPECT_NEAR(landed.z, expected.z, 1e-3f);
}

// Only the player's first entry after landing opens the chest: not a stranger, not the player
// during the jump (nor by staying inside across the landing), not a second entry.
TEST_F(ChestTest, OnlyThePlayersFirstEntryAfterLandingOpensIt) {
  OpenTreasure();
  dreeve::GameObject* player = SeatRealPlayer(Vector3(0, 0, -3));
  Chest* chest = SpawnJumping(Vector3(0, 0, -1));
  ASSERT_NE(chest, nullptr);
  const dreeve::Ref<Chest> handle(chest);

  player->transform()->SetPosition(Vector3(0, 0, 2));  // where it lands, during the jump
  StepSeconds(0.8f);
  ASSERT_TRUE(chest->CanInteract());
  EXPECT_FALSE(chest->JustOpened()) << "inside across the landing: no new entry";

  player->transform()->SetPosition(Vector3(0, 0, -6));
  StepSeconds(0.1f);
  dreeve::GameObject* stranger = Stranger(chest->transform()->Position());
  StepSeconds(0.1f);
  EXPECT_FALSE(chest->JustOpened()) << "a stranger";
  dreeve::Destroy(stranger);
  StepSeconds(0.1f);

  EXPECT_EQ(Spawner().ChestsCount(), 1);
  player->transform()->SetPosition(chest->transform()->Position());
  Step(kFrame, 2);
  EXPECT_TRUE(chest->JustOpened());
  EXPECT_EQ(Spawner().ChestsCount(), 0) << "opening takes it out of the table";
  EXPECT_EQ(Plays("ChestOpen"), 1);
  player->transform()->SetPosition(Vector3(0, 0, -6));
  Step(kFrame, 2);
  player->transform()->SetPosition(chest->transform()->Position());
  Step(kFrame, 2);
  EXPECT_EQ(Plays("ChestOpen"), 1) << "a second entry";
  ASSERT_EQ(TreasureStats().OpenedChests().size(), 1u);
  EXPECT_EQ(TreasureStats().OpenedChests()[0], handle->Id());
  EXPECT_EQ(log.Count(dreeve::LogLevel::Error), 0);
}

TEST_F(ChestTest, TheDropComesFromAboveTheChestAtItsFrequencyAndTheChestGoes800MsAfterTheTouch) {
  OpenTreasure();
  dreeve::GameObject* player = SeatRealPlayer(Vector3(-4, 0, 0));
  Chest* chest = Spawn("", Vector3(0, 0, 0));
  ASSERT_NE(chest, nullptr);
  const dreeve::Ref<Chest> handle(chest);
  dreeve::Transform* view = chest->View()->transform();
  Step(kFrame, 2);

  player->transform()->SetPosition(Vector3(0, 0, 0));
  Step(kFrame);  // the touch, in this frame's physics step
  ASSERT_TRUE(chest->JustOpened());
  EXPECT_TRUE(chest->View()->animator->GetBool("IsOpened"));
  Step(kFrame, 2);
  // Drop_Chest: Wood 3 in 3 piles, Stone 2 in 2, one pile of each every 0.1 s.
  ASSERT_EQ(LiveBorrowedPieces().size(), 2u);
  for (Mining::MaterialInteractionObject* piece : LiveBorrowedPieces())
    EXPECT_GT(piece->transform()->Position().y, 0.9f) << "from 1 unit above the chest";
  StepSeconds(0.1f);
  EXPECT_EQ(LiveBorrowedPieces().size(), 4u);
  StepSeconds(0.1f);
  EXPECT_EQ(LiveBorrowedPieces().size(), 5u);

  // 0.25 s after the touch now.
  StepSeconds(0.2f);  // 0.45 s
  EXPECT_FLOAT_EQ(view->LocalScale().x, 1.f) << "no shrink before 500 ms";
  StepSeconds(0.2f);  // 0.65 s
  EXPECT_LT(view->LocalScale().x, 1.f);
  EXPECT_GT(view->LocalScale().x, 0.f);
  StepSeconds(0.1f);  // 0.75 s
  EXPECT_TRUE(handle);
  StepSeconds(0.1f);  // 0.85 s
  EXPECT_FALSE(handle) << "destroyed 800 ms after the touch";
}

// A chest placed in the level is its tile's: hidden and untouchable while the tile is closed,
// grown in when it opens; it opens like any other but is none of the spawner's.
TEST_F(ChestTest, APlacedChestIsSwitchedByItsTileAndOpensOutsideTheTable) {
  OpenTreasure();
  dreeve::GameObject* player = SeatRealPlayer(Vector3(-4, 0, 0));
  Spawn("Chest_Kept", Vector3(5, 0, 5));
  dreeve::GameObject* placed = Catalog().Instantiate("Prefab_Chest");
  container->InjectGameObject(*placed);
  auto* chest = placed->GetComponent<Chest>();
  chest->SetDropBalance(DropAsset("Drop_Chest"));
  chest->HandleOnTileOpened(false, false, 0);
  chest->SetInteractionEnabled(false);
  EXPECT_FALSE(placed->activeSelf());
  chest->HandleOnTileOpened(true, true, 0.5f);
  EXPECT_TRUE(placed->activeSelf());
  EXPECT_FLOAT_EQ(placed->transform()->LocalScale().x, 0.f);
  StepSeconds(0.6f);
  EXPECT_FLOAT_EQ(placed->transform()->LocalScale().x, 1.f);

  player->transform()->SetPosition(Vector3(0, 0, 0));
  Step(kFrame, 2);
  EXPECT_FALSE(chest->JustOpened()) << "its tile has not switched it on";
  chest->SetInteractionEnabled(true);
  player->transform()->SetPosition(Vector3(-4, 0, 0));
  Step(kFrame, 2);
  player->transform()->SetPosition(Vector3(0, 0, 0));
  Step(kFrame, 2);
  EXPECT_TRUE(chest->JustOpened());
  EXPECT_EQ(Spawner().ChestsCount(), 1) << "the spawner's chest stays";
  StepSeconds(0.3f);
  EXPECT_GT(LiveBorrowedPieces().size(), 0u);
}

TEST_F(ChestTest, AChestWithoutItsDropOpensEmptyWithAnError) {
  OpenTreasure();
  dreeve::GameObject* player = SeatRealPlayer(Vector3(-4, 0, 0));
  auto task = Spawner().SpawnChest("Chest_Lost", "Prefab_Chest", Vector3(0, 0, 0), dreeve::Quaternion(1, 0, 0, 0),
                                   std::string("Drop_Gone"), false);
  Step(kFrame, 4);
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(log.Count(dreeve::LogLevel::Error, "\"Drop_Gone\" is not in the balance"), 1);
  player->transform()->SetPosition(Vector3(0, 0, 0));
  Step(kFrame, 3);
  EXPECT_EQ(log.Count(dreeve::LogLevel::Error, "has no drop collection; it opens empty"), 1);
  EXPECT_TRUE(LiveBorrowedPieces().empty());
  EXPECT_EQ(Spawner().ChestsCount(), 0);
  EXPECT_EQ(Plays("ChestOpen"), 1);
}

}  // namespace
}  // namespace Treasure::test
