// Material pieces from their factory, their lifetime and look, and their pickup into the backpack,
// on the real platform: pools of real templates, real tweens, real physics for the pickup sensor.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/SphereCollider.h"
#include "game/foundation/components/LifetimeObject.h"
#include "game/foundation/components/OverlapEvents.h"
#include "game/mining/GetMaterialsInteraction.h"
#include "game/mining/PickupMaterialsCommand.h"
#include "game/mining/SpawnMaterialCommand.h"
#include "tests/mining/MiningTestSupport.h"

namespace Mining::test {
namespace {

using dreeve::Vector3;
using GameData::MaterialStack;

class PiecesTest : public MiningTest {
 protected:
  /// A piece handed out by the factory (lying at `at`, not collectable yet).
  MaterialInteractionObject* MakePiece(const std::string& material, int units, Vector3 at = Vector3(3, 0.4f, 3)) {
    auto task = Factory().CreateMaterialAsync(MaterialAsset(material), units);
    for (int i = 0; i < 10 && !task.IsCompleted(); ++i) Step(kFrame);
    EXPECT_TRUE(task.IsCompleted());
    MaterialInteractionObject* piece = task.GetResult();
    piece->transform()->SetPosition(at);
    return piece;
  }
  /// Picks up `pieces` for the player (null: no flight).
  void Pickup(std::vector<MaterialInteractionObject*> pieces, dreeve::GameObject* player) {
    std::vector<dreeve::Ref<MaterialInteractionObject>> list(pieces.begin(), pieces.end());
    Runner().Execute<PickupMaterialsCommand>(PickupMaterialsPayload{player, list, false});
  }
  int Held(const std::string& id) {
    auto it = Backpack().Content().find(id);
    return it != Backpack().Content().end() ? it->second : 0;
  }
  static bool InPool(const MaterialInteractionObject* piece) {
    const dreeve::Transform* parent = piece->transform()->parent();
    return !piece->gameObject()->activeSelf() && parent != nullptr &&
           parent->gameObject()->Name().rfind("ObjectPool_", 0) == 0;
  }
  dreeve::LogCapture log;
};

TEST_F(PiecesTest, AnOrdinaryPieceLeftLyingShrinksOutAndGoesBackToItsPoolUnpicked) {
  SetLifetime(0.5f);
  Open();
  MaterialInteractionObject* piece = MakePiece("Wood", 2);
  piece->SetInteractive(true);
  EXPECT_EQ(Factory().PiecesOut(), 1);
  StepSeconds(0.6f);  // the lifetime has ended: the shrink runs
  EXPECT_FALSE(InPool(piece));
  EXPECT_FALSE(piece->targetCollider->enabled());
  StepSeconds(0.3f);
  EXPECT_TRUE(InPool(piece));
  EXPECT_TRUE(Backpack().Content().empty());
  EXPECT_EQ(Statistics().UnitsExpired(), 2);
  EXPECT_EQ(Factory().PiecesOut(), 0);
}

TEST_F(PiecesTest, APremiumPieceLeftLyingIsPickedUpForThePlayerWithOrWithoutOne) {
  for (const bool withPlayer : {true, false}) {
    SCOPED_TRACE(withPlayer ? "with a player" : "without a player");
    SetLifetime(0.5f);
    if (container == nullptr) Open();
    dreeve::GameObject* player = withPlayer ? SeatPlayer(Vector3(-3, 0, -3)) : nullptr;
    if (!withPlayer) seat.player = nullptr;
    const int before = Held("Coin");
    MaterialInteractionObject* piece = MakePiece("Coin", 5);
    piece->SetInteractive(true);
    EXPECT_THAT(Factory().InstancedPremiumObjects(),
                ::testing::Contains(dreeve::Ref<MaterialInteractionObject>(piece)));
    StepSeconds(0.8f);  // lifetime, then the shrink: the pickup begins
    EXPECT_EQ(Held("Coin"), before + 5);
    if (withPlayer) {
      EXPECT_FALSE(InPool(piece)) << "it flies to the player first";
      StepSeconds(0.6f);
      EXPECT_LT(dreeve::Math::Distance(piece->transform()->Position(), player->transform()->Position()), 1.f);
    }
    StepSeconds(0.1f);
    EXPECT_TRUE(InPool(piece));
    EXPECT_EQ(Held("Coin"), before + 5);
    EXPECT_TRUE(Factory().InstancedPremiumObjects().empty());
    if (player != nullptr) dreeve::DestroyImmediate(player);
  }
  EXPECT_EQ(log.Count(dreeve::LogLevel::Warning) + log.Count(dreeve::LogLevel::Error), 0);
}

// A pickup claims its piece: the end of the piece's lifetime during the flight to the player no
// longer concerns it, so it is added once and given back once (before, the expiry released it under
// the flight, which released it again or pulled back the piece's next borrow; a premium piece was
// also picked up a second time).
TEST_F(PiecesTest, APieceWhoseLifetimeEndsDuringItsPickupFlightIsAddedOnceAndReleasedOnce) {
  SetLifetime(0.3f);
  Open();
  dreeve::GameObject* player = SeatPlayer(Vector3(-4, 0, 0));
  for (const char* material : {"Wood", "Coin"}) {
    SCOPED_TRACE(material);
    MaterialInteractionObject* piece = MakePiece(material, 3);
    piece->SetInteractive(true);
    StepSeconds(0.1f);
    Pickup({piece}, player);
    EXPECT_EQ(Held(material), 3);
    StepSeconds(0.35f);  // the lifetime ends and the shrink would end while it flies
    EXPECT_FALSE(InPool(piece));
    StepSeconds(0.3f);
    EXPECT_TRUE(InPool(piece));
    StepSeconds(1.f);
    EXPECT_EQ(Held(material), 3);
    EXPECT_EQ(Factory().PiecesOut(), 0);
  }
  EXPECT_EQ(Statistics().UnitsExpired(), 0);
  EXPECT_EQ(Statistics().UnitsPicked(), 6);
  EXPECT_EQ(log.Count(dreeve::LogLevel::Warning) + log.Count(dreeve::LogLevel::Error), 0);
}

// Each borrow has its own generation, and its release kills the piece's tweens: a piece that
// expires during its jump (a lifetime of 0 ends in the first frame) and is handed out again is
// neither moved by the old jump nor made collectable when that jump would have landed.
TEST_F(PiecesTest, AJumpOfAnEarlierBorrowNeitherMovesNorWakesThePieceHandedOutAgain) {
  SetLifetime(0.f);
  Open();
  Runner().Execute<SpawnMaterialCommand>(
      SpawnMaterialPayload{MaterialAsset("Wood"), 1, Vector3(0, 1, 0), dreeve::Vector2(2, 0)});
  Step(kFrame, 3);
  std::vector<MaterialInteractionObject*> out = LiveBorrowedPieces();
  ASSERT_EQ(out.size(), 1u);
  MaterialInteractionObject* piece = out.front();
  StepSeconds(0.3f);  // expired at once, shrunk out in 0.25 s, released mid-jump
  ASSERT_TRUE(InPool(piece));

  Balance().GetObjectAsset<TolvarGame::Balance::Halvern::ConstantObjectAsset>("Constants")->Value()->MaterialLifetime =
      30;
  MaterialInteractionObject* again = MakePiece("Wood", 4, Vector3(-5, 0.4f, -5));
  ASSERT_EQ(again, piece) << "the pool hands out the piece returned last";
  StepSeconds(0.5f);  // past the end of the old jump
  EXPECT_EQ(again->transform()->Position(), Vector3(-5, 0.4f, -5));
  EXPECT_FALSE(again->targetCollider->enabled());
  EXPECT_EQ(again->State().ValueInOnePiece, 4);
}

TEST_F(PiecesTest, APieceLandsOnTheMeshAtTheRangeAndBecomesCollectable) {
  Open();
  Runner().Execute<SpawnMaterialCommand>(
      SpawnMaterialPayload{MaterialAsset("Stone"), 2, Vector3(1, 1, 1), dreeve::Vector2(0, 3)});
  Step(kFrame, 3);
  ASSERT_EQ(LiveBorrowedPieces().size(), 1u);
  MaterialInteractionObject* piece = LiveBorrowedPieces().front();
  EXPECT_FALSE(piece->targetCollider->enabled()) << "not collectable while it jumps";
  StepSeconds(0.6f);
  EXPECT_TRUE(piece->targetCollider->enabled());
  const Vector3 at = piece->transform()->Position();
  EXPECT_NEAR(at.x, 1.f, 0.05f);
  EXPECT_NEAR(at.z, 4.f, 0.05f);
  EXPECT_NEAR(at.y, SpawnMaterialCommand::HEIGHT_CORRECTION, 0.2f);  // on the mesh, corrected upwards
  StepSeconds(0.6f);
  EXPECT_TRUE(piece->view->IsInteractive()) << "tilted, then spinning";
}

TEST_F(PiecesTest, APooledPieceIsUprightAtFullScaleWhenHandedOutAgain) {
  SetLifetime(0.2f);
  Open();
  MaterialInteractionObject* piece = MakePiece("Wood", 1);
  piece->SetInteractive(true);
  StepSeconds(0.4f);  // tilted, then shrinking
  EXPECT_LT(piece->view->transform()->LocalScale().x, 1.f);
  StepSeconds(0.3f);
  ASSERT_TRUE(InPool(piece));
  MaterialInteractionObject* again = MakePiece("Wood", 1);
  ASSERT_EQ(again, piece);
  EXPECT_EQ(again->view->transform()->LocalScale(), Vector3(1.f));
  EXPECT_NEAR(dreeve::Math::Angle(again->view->transform()->Forward(), Vector3(0, 0, 1)), 0.f, 0.01f);
}

TEST_F(PiecesTest, APieceWithoutALifetimeNeverExpires) {
  SetLifetime(0.1f);
  Open();
  MaterialInteractionObject* piece = MakePiece("Amber", 1);
  piece->SetInteractive(true);
  StepSeconds(5.f);
  EXPECT_FALSE(InPool(piece));
  EXPECT_TRUE(piece->targetCollider->enabled());
  EXPECT_EQ(Factory().PiecesOut(), 1);
}

// Bad content fails the piece's creation with a message naming what is missing; nothing is made
// and nothing is lost (a template without its piece goes back to its pool).
TEST_F(PiecesTest, AMaterialOrTemplateWithoutItsPieceIsANamedErrorAndMakesNothing) {
  Material("Loose", 1, "");
  Entry("Hollow", "template", R"({"name": "Hollow", "components": [{"type": "SphereCollider"}]})");
  Material("Ghost", 1, "Hollow");
  Open();
  struct Case {
    const char* material;
    int units;
    const char* named;
  };
  for (const Case& c :
       {Case{"Loose", 1, "'Loose' has no collectable piece template (\"interactablePrefabRef\")"},
        Case{"Ghost", 1, "piece template 'Hollow' of the material 'Ghost' has no MaterialInteractionObject"},
        Case{"Wood", 0, "cannot carry 0 units"}, Case{"Wood", -3, "cannot carry -3 units"}}) {
    SCOPED_TRACE(c.material);
    auto task = Factory().CreateMaterialAsync(MaterialAsset(c.material), c.units);
    Step(kFrame, 3);
    ASSERT_TRUE(task.IsCompleted());
    try {
      (void)task.GetResult();
      ADD_FAILURE() << "no error";
    } catch (const std::exception& error) {
      EXPECT_THAT(error.what(), ::testing::HasSubstr(c.named));
    }
  }
  EXPECT_EQ(Factory().PiecesOut(), 0);
  EXPECT_EQ(Service<Foundation::InstancePoolService>().FindPool("Hollow")->CountInactive(), 1);
  EXPECT_EQ(Statistics().UnitsDropped(), 0);
}

class PickupTest : public PiecesTest {
 protected:
  void SetUp() override {
    PiecesTest::SetUp();
    Open();
    player = SeatPlayer(Vector3(0, 0, 0));
  }
  /// The player's pickup sensor and pickup, given the brain and the runner as the brain gives them.
  GetMaterialsInteraction* Sensor(float range = 1.5f) {
    auto* overlap = player->AddComponent<Foundation::OverlapEvents>();
    overlap->interactionLayerMask.value = dreeve::LayerMask::GetMask({"Material"});
    overlap->SetInteractionRange(range);
    auto* pickup = player->AddComponent<GetMaterialsInteraction>();
    pickup->overlapEvents = overlap;
    pickup->SetEnabled(false);  // listens from its next enabling, as when the object wakes
    pickup->SetEnabled(true);
    pickup->Initialize(player->GetComponent<BodyBrain>(), &Runner());
    return pickup;
  }
  void Fill(const std::string& id, int units) { Backpack().AddMaterials(MaterialStack(id, units)); }
  dreeve::GameObject* player = nullptr;
};

TEST_F(PickupTest, TakesEachPieceThatFitsInTurn) {
  Fill("Wood", 17);  // room for 3
  MaterialInteractionObject* a = MakePiece("Wood", 2);
  MaterialInteractionObject* b = MakePiece("Wood", 2);
  MaterialInteractionObject* c = MakePiece("Wood", 1);
  for (auto* p : {a, b, c}) p->SetInteractive(true);
  Pickup({a, b, c}, player);
  EXPECT_EQ(Held("Wood"), 20);
  EXPECT_TRUE(a->IsClaimed());
  EXPECT_FALSE(b->IsClaimed());
  EXPECT_TRUE(b->targetCollider->enabled()) << "it stays on the ground, collectable";
  EXPECT_TRUE(c->IsClaimed());
  StepSeconds(0.7f);
  EXPECT_TRUE(InPool(a));
  EXPECT_FALSE(InPool(b));
  EXPECT_TRUE(InPool(c));
  EXPECT_EQ(Plays("CollectMaterialsContainer"), 1);
}

TEST_F(PickupTest, AFullBackpackStillTakesAPremiumPiece) {
  Fill("Wood", 20);
  MaterialInteractionObject* coin = MakePiece("Coin", 7);
  Pickup({coin}, player);
  EXPECT_EQ(Held("Coin"), 7);
}

TEST_F(PickupTest, OneSoundPerPickupHalfASecondLater) {
  std::vector<MaterialInteractionObject*> five;
  for (int i = 0; i < 5; ++i) five.push_back(MakePiece("Wood", 1));
  Pickup(five, player);
  StepSeconds(0.45f);
  EXPECT_EQ(Plays("CollectMaterialsContainer"), 0);
  StepSeconds(0.1f);
  EXPECT_EQ(Plays("CollectMaterialsContainer"), 1);
  Pickup({MakePiece("Wood", 1)}, player);
  Step(kFrame);
  Pickup({MakePiece("Wood", 1)}, player);
  StepSeconds(1.f);
  EXPECT_EQ(Plays("CollectMaterialsContainer"), 3);
  Pickup({MakePiece("Wood", 1000)}, player);  // fits nowhere: no sound
  StepSeconds(1.f);
  EXPECT_EQ(Plays("CollectMaterialsContainer"), 3);
}

TEST_F(PickupTest, APieceIsPickedUpOnceHoweverOftenItIsGiven) {
  MaterialInteractionObject* piece = MakePiece("Wood", 2);
  Pickup({piece, piece}, player);
  Pickup({piece}, player);
  Pickup({piece}, nullptr);
  StepSeconds(1.f);
  EXPECT_EQ(Held("Wood"), 2);
  EXPECT_TRUE(InPool(piece));
  EXPECT_EQ(log.Count(dreeve::LogLevel::Warning) + log.Count(dreeve::LogLevel::Error), 0);
}

TEST_F(PickupTest, WithoutAPlayerAPieceIsReleasedAtOnce) {
  MaterialInteractionObject* piece = MakePiece("Wood", 2);
  Pickup({piece}, nullptr);
  EXPECT_TRUE(InPool(piece));
  EXPECT_EQ(Held("Wood"), 2);
}

TEST_F(PickupTest, APieceWithoutUnitsIsSkippedWithAWarning) {
  MaterialInteractionObject* piece = MakePiece("Wood", 1);
  piece->Construct(piece->State().BalanceObject, 0, nullptr, true);
  Pickup({piece}, player);
  EXPECT_TRUE(Backpack().Content().empty());
  EXPECT_FALSE(InPool(piece));
  EXPECT_EQ(log.Count(dreeve::LogLevel::Warning, "[Pickup] A piece of 'Wood' with 0 units was skipped"), 1);
}

TEST_F(PickupTest, TheSensorTakesNewlyReachedCollectablePiecesAndFliesThemToThePlayer) {
  Sensor();
  MaterialInteractionObject* near = MakePiece("Wood", 2, Vector3(1, 0.4f, 0));
  MaterialInteractionObject* far = MakePiece("Wood", 3, Vector3(6, 0.4f, 0));
  Step(kFrame, 2);
  EXPECT_TRUE(Backpack().Content().empty()) << "not collectable yet: the sensor does not see them";
  near->SetInteractive(true);
  far->SetInteractive(true);
  Step(kFrame, 2);
  EXPECT_EQ(Held("Wood"), 2);
  StepSeconds(0.6f);
  EXPECT_TRUE(InPool(near));
  player->transform()->SetPosition(Vector3(5.5f, 0, 0));
  Step(kFrame, 2);
  EXPECT_EQ(Held("Wood"), 5);
}

TEST_F(PickupTest, APieceThatDidNotFitIsTakenOnlyAfterThePlayerLeftAndCameBack) {
  Sensor();
  Fill("Stone", 9);  // 18 of 20
  MaterialInteractionObject* piece = MakePiece("Wood", 3, Vector3(1, 0.4f, 0));
  piece->SetInteractive(true);
  Step(kFrame, 3);
  EXPECT_FALSE(piece->IsClaimed());
  Backpack().RemoveMaterials(MaterialStack("Stone", 5));
  Step(kFrame, 3);
  EXPECT_FALSE(piece->IsClaimed()) << "still in reach: not reported again";
  player->transform()->SetPosition(Vector3(-6, 0, 0));
  Step(kFrame, 2);
  player->transform()->SetPosition(Vector3(0, 0, 0));
  Step(kFrame, 2);
  EXPECT_TRUE(piece->IsClaimed());
  EXPECT_EQ(Held("Wood"), 3);
}

TEST_F(PickupTest, AScenePlacedPieceIsAddedFlownAndDestroyed) {
  Sensor();
  // Placed in a scene: its material and units are authored on it.
  dreeve::GameObject* authored = dreeve::GameObject::Create("Placed");
  authored->SetActive(false);
  authored->transform()->SetPosition(Vector3(1, 0.4f, 0));
  authored->SetLayer(dreeve::LayerMask::NameToLayer("Material"));
  auto* collider = authored->AddComponent<dreeve::SphereCollider>();
  collider->SetIsTrigger(true);
  auto* scenePiece = authored->AddComponent<MaterialInteractionObject>();
  scenePiece->targetCollider = collider;
  scenePiece->defaultBalanceObject = MaterialAsset("Stone");
  scenePiece->defaultBalanceValue = 2;
  authored->SetActive(true);
  EXPECT_TRUE(scenePiece->CanDestroy());
  const dreeve::Ref<MaterialInteractionObject> handle(scenePiece);
  Step(kFrame, 2);
  EXPECT_EQ(Held("Stone"), 2);
  StepSeconds(0.7f);
  EXPECT_FALSE(handle) << "destroyed after its flight";
}

}  // namespace
}  // namespace Mining::test
