// The mining of the bundled level, played by the real game from its first scene: the player's
// brain looks, the command swings the axe, the swing's curve arms the tool, the trees take their
// hits, pieces jump onto the mesh and fly into the backpack; and a restart while pieces jump and
// fly leaves nothing behind, logs no error and adds nothing twice.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/contracts/ICharacterBrain.h"
#include "game/contracts/ICharacterMovement.h"
#include "game/contracts/ICharacterState.h"
#include "game/contracts/ICharactersFactory.h"
#include "game/contracts/IRestartCommand.h"
#include "game/foundation/commands/ICommandRunner.h"
#include "game/mining/IBackpackService.h"
#include "game/mining/MaterialFactory.h"
#include "game/mining/MaterialInteractionObject.h"
#include "game/mining/MiningStatistics.h"
#include "game/mining/ResourceObject.h"
#include "tests/game_flow/GameRunSupport.h"

namespace Mining::test {
namespace {

class MiningRunTest : public GameFlow::test::GameRunTest {
 protected:
  void SetUp() override {
    GameRunTest::SetUp();
    GiveConsent();
    dreeve::Random::InitState(1);  // where the piles land
  }
  Player::ICharacterBrain* ThePlayer() const {
    auto* factory = Made<GameFlow::ICharactersFactory>();
    return factory != nullptr ? factory->Player() : nullptr;
  }
  /// Boots and runs until the player is taken over.
  void RunToGameplay() {
    Boot();
    ASSERT_TRUE(StepUntil([&] { return ThePlayer() != nullptr; })) << "gameplay never began";
  }
  static ResourceObject* Resource(const std::string& name) {
    dreeve::GameObject* object = dreeve::GameObject::Find("Mining/" + name);
    return object != nullptr ? object->GetComponent<ResourceObject>() : nullptr;
  }
  /// Puts the player on the mesh at `at`, facing `forward`.
  void Place(dreeve::Vector3 at, dreeve::Vector3 forward) {
    Player::ICharacterBrain* player = ThePlayer();
    player->State()->Movement()->WarpPosition(at);
    player->SceneObject()->transform()->SetForward(forward);
  }
  MiningStatistics& Statistics() { return *Made<MiningStatistics>(); }
  IBackpackService& Backpack() { return *Made<IBackpackService>(); }
  int Held(const std::string& id) {
    auto it = Backpack().Content().find(id);
    return it != Backpack().Content().end() ? it->second : 0;
  }

  dreeve::LogCapture logs;
};

TEST_F(MiningRunTest, TheAxeEmptiesTheTreeThePiecesFillTheBackpackAndTheStrongTreeTakesNothing) {
  RunToGameplay();
  ResourceObject* tree = Resource("Tree_1");
  ResourceObject* strong = Resource("StrongTree_1");
  ASSERT_NE(tree, nullptr);
  ASSERT_NE(strong, nullptr);
  Place(dreeve::Vector3(0, 0, 4), dreeve::Vector3(0, 0, 1));
  ASSERT_TRUE(StepUntil([&] { return !tree->CanInteract(); }, 60 * 8)) << "the tree was never emptied";
  EXPECT_EQ(Statistics().UnitsDropped(), 6);
  EXPECT_EQ(Statistics().Hits() - Statistics().ZeroDamageHits(), 6);
  EXPECT_EQ(Statistics().ZeroDamageHits(), 6) << "each swing also touches the strong tree";
  EXPECT_EQ(strong->HealthBehaviour()->CurrentHp(), 6);
  EXPECT_EQ(logs.Count(dreeve::LogLevel::Info, "\"Mining/Tree_1\" is empty; it regrows in 8 s"), 1);

  // Round the trees to collect what did not land in reach, half a unit at a time.
  Step(1.f / 60.f, 40);
  const dreeve::Vector3 corners[] = {{0, 0, 3}, {-3.5f, 0, 3}, {-3.5f, 0, 7}, {2, 0, 7}, {2, 0, 3}, {0, 0, 3}};
  for (std::size_t i = 0; i + 1 < std::size(corners); ++i) {
    const dreeve::Vector3 from = corners[i], to = corners[i + 1];
    const int steps = static_cast<int>(dreeve::Math::Distance(from, to) / 0.5f);
    for (int k = 1; k <= steps; ++k) {
      Place(from + (to - from) * (static_cast<float>(k) / static_cast<float>(steps)), to - from);
      Step(1.f / 60.f, 2);
    }
  }
  Step(1.f / 60.f, 60);
  EXPECT_EQ(Held("Wood"), 6);
  EXPECT_EQ(Statistics().UnitsPicked(), 6);
  EXPECT_EQ(dynamic_cast<MaterialFactory*>(Made<IMaterialsFactory>())->PiecesOut(), 0);

  ASSERT_TRUE(StepUntil([&] { return tree->CanInteract(); }, 60 * 9)) << "the tree never regrew";
  EXPECT_EQ(logs.Count(dreeve::LogLevel::Error), 0);
}

TEST_F(MiningRunTest, ARestartWhilePiecesJumpAndFlyLeavesNothingBehindAndAddsNothingTwice) {
  RunToGameplay();
  ResourceObject* tree = Resource("Tree_1");
  int added = 0;
  auto token = Backpack().OnContentAdded().Subscribe([&](const std::string&, int units) { added += units; });
  Place(dreeve::Vector3(0, 0, 4), dreeve::Vector3(0, 0, 1));
  // Until a piece flies to the player while a newer one still jumps.
  auto* factory = dynamic_cast<MaterialFactory*>(Made<IMaterialsFactory>());
  ASSERT_NE(factory, nullptr);
  const auto flyingAndJumping = [&] {
    bool flying = false, jumping = false;
    for (dreeve::GameObject* root : engine->ActiveScene().RootObjects()) {
      const auto* piece = root->activeSelf() ? root->GetComponent<MaterialInteractionObject>() : nullptr;
      if (piece == nullptr || piece->IsReleased()) continue;
      flying = flying || piece->IsClaimed();
      jumping = jumping || (!piece->IsClaimed() && !piece->targetCollider->enabled());
    }
    return flying && jumping;
  };
  ASSERT_TRUE(StepUntil(flyingAndJumping, 60 * 8)) << "no piece flew while another jumped";
  ASSERT_NE(tree, nullptr);
  const std::int64_t picked = Statistics().UnitsPicked();
  EXPECT_EQ(added, picked);

  Made<TolvarGames::Command::Interfaces::ICommandRunner>()->Execute<GameFlow::IRestartCommand>();
  ASSERT_TRUE(StepUntil([&] { return ThePlayer() != nullptr; })) << "the level never came back";
  Step(1.f / 60.f, 120);
  EXPECT_EQ(Statistics().UnitsPicked(), picked) << "no pickup finished after the restart";
  EXPECT_EQ(added, picked);
  EXPECT_EQ(Held("Wood"), picked);
  EXPECT_EQ(factory->PiecesOut(), 0) << "the pieces went with the old level";
  EXPECT_TRUE(factory->InstancedPremiumObjects().empty());
  EXPECT_EQ(logs.Count(dreeve::LogLevel::Error), 0);
  EXPECT_EQ(logs.Count(dreeve::LogLevel::Warning), 0);
  ASSERT_NE(Resource("Tree_1"), nullptr);
  EXPECT_TRUE(Resource("Tree_1")->CanInteract()) << "the new level's tree is full";
}

}  // namespace
}  // namespace Mining::test
