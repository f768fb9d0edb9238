// The bundled level's house, played by the real game from its first scene: the player standing in
// the first stage's zone pays its price, the house advances to its second stage, and a restart
// while that stage's pieces fly brings the house back at its first stage, empty, with no error and
// nothing landing in the storage that went.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/buildings/BuildingFoundation.h"
#include "game/buildings/BuildingStatistics.h"
#include "game/buildings/CarcassObject.h"
#include "game/buildings/MaterialUI.h"
#include "game/buildings/MaterialsUI.h"
#include "game/contracts/ICharacterBrain.h"
#include "game/contracts/ICharacterMovement.h"
#include "game/contracts/ICharacterState.h"
#include "game/contracts/ICharactersFactory.h"
#include "game/contracts/IRestartCommand.h"
#include "game/foundation/commands/ICommandRunner.h"
#include "game/mining/IBackpackService.h"
#include "tests/buildings/BuildingsTestSupport.h"
#include "tests/game_flow/GameRunSupport.h"

namespace Buildings::test {
namespace {

class BuildingRunTest : public GameFlow::test::GameRunTest {
 protected:
  void SetUp() override {
    GameRunTest::SetUp();
    GiveConsent();
    dreeve::Random::InitState(1);
  }
  Player::ICharacterBrain* ThePlayer() const {
    auto* factory = Made<GameFlow::ICharactersFactory>();
    return factory != nullptr ? factory->Player() : nullptr;
  }
  static BuildingFoundation* House() {
    dreeve::GameObject* object = dreeve::GameObject::Find("Buildings/House");
    return object != nullptr ? object->GetComponent<BuildingFoundation>() : nullptr;
  }
  /// The house's current storage, or null while its stage is being made.
  static MaterialsStorage* Storage() {
    BuildingFoundation* house = House();
    auto* carcass = house != nullptr ? dynamic_cast<CarcassObject*>(house->FoundationStage()) : nullptr;
    return carcass != nullptr ? carcass->container.Get() : nullptr;
  }
  static std::string Label() {
    std::string text;
    const MaterialsStorage* storage = Storage();
    const auto* label = storage != nullptr ? storage->gameObject()->GetComponentInChildren<MaterialsUI>() : nullptr;
    if (label == nullptr) return "?";
    for (const auto& slot : label->materialUIs)
      if (slot->textMesh->enabled()) text += (text.empty() ? "" : ",") + slot->textMesh->text();
    return text.empty() ? "-" : text;
  }
  void RunToGameplay() {
    Boot();
    ASSERT_TRUE(StepUntil([&] { return ThePlayer() != nullptr && Storage() != nullptr; })) << "gameplay never began";
  }
  void Place(dreeve::Vector3 at) { ThePlayer()->State()->Movement()->WarpPosition(at); }
  Mining::IBackpackService& Backpack() { return *Made<Mining::IBackpackService>(); }
  std::string Carried() {
    GameData::MaterialStackCollection held;
    for (const auto& [id, units] : Backpack().Content()) held.Add({id, units});
    return Describe(held);
  }

  dreeve::LogCapture logs;
};

TEST_F(BuildingRunTest, StandingInTheZonesPaysTheStagesAndARestartWhilePiecesFlyStartsTheHouseOver) {
  RunToGameplay();
  EXPECT_EQ(House()->BuildingStageLevel(), 0);
  EXPECT_EQ(Label(), "5,2");
  for (const GameData::MaterialStack& stack :
       {GameData::MaterialStack{"Wood", 8}, GameData::MaterialStack{"Stone", 3}, GameData::MaterialStack{"Fiber", 2}})
    Backpack().AddMaterials(stack);

  // The first stage's zone lies in front of the house (at 0, 0, -5.5).
  Place(dreeve::Vector3(0, 0, -5.5f));
  ASSERT_TRUE(StepUntil([&] { return House()->BuildingStageLevel() == 1 && Storage() != nullptr; }, 60 * 10))
      << "the first stage was never paid";
  EXPECT_EQ(Carried(), "Fiber:2,Stone:1,Wood:3") << "the backpack dropped by the first price";
  EXPECT_EQ(Label(), "3,2,1");

  // The second stage's zone is on the house's east side; restart while its pieces fly.
  Place(dreeve::Vector3(3, 0, -8));
  ASSERT_TRUE(StepUntil(
      [&] {
        const MaterialsStorage* storage = Storage();
        return storage != nullptr && storage->CurrentMaterials().Count() > storage->ArrivedMaterials().Count();
      },
      60 * 5))
      << "nothing flew into the second stage";
  const int committed = Storage()->CurrentMaterials().Count();
  const std::string carried = Carried();
  Made<TolvarGames::Command::Interfaces::ICommandRunner>()->Execute<GameFlow::IRestartCommand>();
  ASSERT_TRUE(StepUntil([&] { return ThePlayer() != nullptr && Storage() != nullptr; })) << "no level came back";
  Step(1.f / 60.f, 60);
  EXPECT_EQ(House()->BuildingStageLevel(), 0) << "the house's progress is not kept";
  EXPECT_EQ(Describe(Storage()->CurrentMaterials()), "-");
  EXPECT_EQ(Describe(Storage()->ArrivedMaterials()), "-");
  EXPECT_EQ(Label(), "5,2");
  EXPECT_EQ(Carried(), carried) << "the committed units left the backpack for good";
  EXPECT_EQ(Made<BuildingStatistics>()->UnitsPaid(), 7 + committed);
  EXPECT_EQ(Made<BuildingStatistics>()->StageAdvances(), 1);
  EXPECT_EQ(logs.Count(dreeve::LogLevel::Error), 0);
  EXPECT_EQ(logs.Count(dreeve::LogLevel::Warning), 0);
}

}  // namespace
}  // namespace Buildings::test
