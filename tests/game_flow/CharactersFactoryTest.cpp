/*
 * Checks how the characters factory takes over the player already present in a level: placing it
 * on the navigation mesh, injecting its hierarchy and forgetting it again. The fixture loads the
 * level and builds its mesh before the factory is resolved. Its object and brain handles belong to
 * that first scene, so tests that load another one ask the factory for the player from then on.
 */
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "game/game_flow/CharactersFactory.h"
#include "game/player/PlayerCharacterBrain.h"
#include "tests/game_flow/GameFlowTestSupport.h"

namespace GameFlowTest {
namespace {

using dreeve::Vector3;

/// The level fixture loaded at once, its mesh built (a 20 x 20 floor around the origin), and the
/// factory resolved from a container of the real player services.
class CharactersFactoryTest : public ContentTest {
 protected:
  // The base comes first because the level needs its engine. The player can be looked up only once
  // the level is loaded.
  void SetUp() override {
    ContentTest::SetUp();
    LoadLevelFixture();
    BuildContainer();
    factory = &container->Resolve<GameFlow::ICharactersFactory>();
    playerObject = dreeve::GameObject::Find("Player");
    brain = playerObject->GetComponent<Player::PlayerCharacterBrain>();
  }

  // Owned by the container, so it must not be used after TearDown resets that.
  GameFlow::ICharactersFactory* factory = nullptr;
  dreeve::Ref<dreeve::GameObject> playerObject;
  dreeve::Ref<Player::PlayerCharacterBrain> brain;
};

TEST_F(CharactersFactoryTest, ThePlayerIsMovedToTheNearestMeshPointWithinTheThresholdElseLeftInPlace) {
  struct Case {
    float distanceFromCentre;
    bool moved;
  };
  // The two distances bracket the threshold without fixing its exact value.
  for (const Case c : {Case{60, true}, Case{160, false}}) {  // ~50 and ~150 units off the mesh's edge
    SCOPED_TRACE(c.distanceFromCentre);
    const Vector3 placed(0, 0, c.distanceFromCentre);
    playerObject->transform()->SetPosition(placed);
    factory->CreatePlayer();
    // Holds in both cases: finding no mesh point nearby leaves the player where it is but does not
    // stop the factory from taking it.
    ASSERT_EQ(factory->Player(), static_cast<Player::ICharacterBrain*>(brain.Get()));
    const Vector3 now = playerObject->transform()->Position();
    if (c.moved) {
      EXPECT_NEAR(now.x, 0, 0.01);
      EXPECT_GT(now.z, 9);  // the floor's edge, less the agent's radius
      EXPECT_LT(now.z, 10);
      EXPECT_TRUE(playerObject->GetComponent<dreeve::NavMeshAgent>()->isOnNavMesh());
    } else {
      EXPECT_EQ(now, placed);
    }
  }
}

TEST_F(CharactersFactoryTest, CreatePlayerInjectsTheWholePlayerHierarchyOnce) {
  auto* probe = dreeve::GameObject::Find("Player/Probe")->GetComponent<InjectionProbe>();
  auto* hidden = playerObject->transform()->Find("HiddenProbe")->gameObject()->GetComponent<InjectionProbe>();
  // Nothing is injected by loading the scene; the counts below come from CreatePlayer alone.
  EXPECT_EQ(brain->UpdateReceiverCount(), 0u);
  factory->CreatePlayer();
  EXPECT_EQ(brain->UpdateReceiverCount(), 1u);  // the brain's Construct ran
  EXPECT_EQ(probe->constructed, 1);
  EXPECT_EQ(hidden->constructed, 1);  // inactive objects are injected too
  // The probe receives the very instance the container resolves, not one of its own.
  EXPECT_EQ(probe->input, &container->Resolve<Player::IInputService>());
  EXPECT_FALSE(hidden->gameObject()->activeSelf());
}

TEST_F(CharactersFactoryTest, ThePlayerIsForgottenOnDestroyAndWhenItsObjectIsGone) {
  EXPECT_EQ(factory->Player(), nullptr);
  factory->DestroyPlayer();  // no player: nothing
  factory->CreatePlayer();
  ASSERT_NE(factory->Player(), nullptr);
  // The factory forgets the player at once, while the object lives until the frame ends, hence the
  // step before the handle reads empty.
  factory->DestroyPlayer();
  EXPECT_EQ(factory->Player(), nullptr);
  EXPECT_TRUE(playerObject) << "destroyed at the end of the frame";
  Step(kFrame);
  EXPECT_FALSE(playerObject);

  // A reload of the level takes the player with the old scene, without DestroyPlayer.
  dreeve::ContentCatalog::Current().LoadScene("TestScene_Creative");
  factory->CreatePlayer();
  ASSERT_NE(factory->Player(), nullptr);
  // The factory has to notice by itself that the object is gone and answer null, not a dangling
  // pointer.
  dreeve::ContentCatalog::Current().LoadScene("Menu");
  EXPECT_EQ(factory->Player(), nullptr);
}

TEST_F(CharactersFactoryTest, ALevelWithoutItsScopeOrItsBakedPlayerLeavesNoPlayerAndOneError) {
  struct Case {
    const char* scene;
    const char* error;
  };
  for (const Case c : {Case{"Menu", "Can't find object with path: LEVEL_DI_CONTAINER"},
                       Case{"NoPlayer", "The level scope has no player to take over"}}) {
    SCOPED_TRACE(c.scene);
    // Starting from a live player shows that a failed CreatePlayer does not keep the earlier one.
    dreeve::ContentCatalog::Current().LoadScene("TestScene_Creative");
    factory->CreatePlayer();
    ASSERT_NE(factory->Player(), nullptr);
    // Cleared so that the counts below cover only the failing scene: one error in total, and it is
    // the expected one.
    log.Clear();
    dreeve::ContentCatalog::Current().LoadScene(c.scene);
    factory->CreatePlayer();
    EXPECT_EQ(factory->Player(), nullptr);
    EXPECT_EQ(log.Count(dreeve::LogLevel::Error), 1);
    EXPECT_EQ(log.Count(dreeve::LogLevel::Error, c.error), 1);
  }
}

}  // namespace
}  // namespace GameFlowTest
