// Dig sites: hit points dug with a shovel, the extra drop of each hit, the partly-dug object, what
// the finishing hit gives, the finished site left alone by the target choice, and broken content
// logged with the game going on.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/contracts/ICharacterState.h"
#include "game/contracts/IPlayerCharacterBrain.h"
#include "game/mining/InteractionPriorityConstants.h"
#include "game/mining/StartPlayerInteractCommand.h"
#include "game/mining/TryToInteractObjectsPayload.h"
#include "tests/treasure/TreasureTestSupport.h"

namespace Treasure::test {
namespace {

using dreeve::Vector3;

/// Hits a site once in its first update, as the tool's trigger callback would from the frame.
class Hitter : public dreeve::Component {
 public:
  dreeve::Ref<TreasurePlace> site;
  int damage = 0;

 protected:
  void Update() override {
    if (TreasurePlace* s = site.Get(); s != nullptr && !done) {
      done = true;
      s->ApplyDamage(damage, Vector3(0.f));
    }
  }

 private:
  bool done = false;
};

/// A tree as the target choice meets it: minable with the axe.
class Tree : public dreeve::Component, public Mining::IReqiuredToolInteractableObject {
 public:
  int InteractionPriority() const override { return 0; }
  TolvarGame::Balance::Halvern::ToolType RequiredToolType() const override {
    return TolvarGame::Balance::Halvern::ToolType::Axe;
  }
  int RequiredToolPower() const override { return 1; }
  bool CanInteract() override { return true; }
  void SetInteractionEnabled(bool) override {}
};

/// A character state that lets every action start.
class ReadyState final : public Player::ICharacterState {
 public:
  bool CanStartAction() override { return true; }
  Player::ICharacterMovement* Movement() override { return nullptr; }
  Player::ICharacterAnimator* Animator() override { return nullptr; }
  dreeve::Transform* Transform() override { return nullptr; }
  bool IsDead() override { return false; }
  bool IsStunned() override { return false; }
  void Initialize(std::shared_ptr<Player::IHealthBehaviour>) override {}
  void StartMining(int) override {}
  void ApplyDamage(int) override {}
  void RestoreHp() override {}
  void SetStun(float) override {}
  void SetAttack(bool) override {}
  std::shared_ptr<Player::IHealthBehaviour> HealthBehaviour() const override { return nullptr; }
};

/// The player's brain as the interact command drives it: it records the tools it swings.
class SwingingBrain : public dreeve::Component, public Player::IPlayerCharacterBrain {
 public:
  ReadyState state;
  std::vector<std::string> swings;
  Player::ICharacterState* State() override { return &state; }
  dreeve::GameObject* SceneObject() override { return gameObject(); }
  void SetBrainEnabled(bool) override {}
  bool CanStartAttack() override { return false; }
  void StartAttack() override {}
  Combat::WeaponData* EquippedWeapon() override { return nullptr; }
  void ChangeCurrentWeapon(Combat::WeaponData*, bool) override {}
  void ChangeCurrentWeapon(Combat::WeaponData*) override {}
  void StartMine(const TolvarGame::Balance::Halvern::ToolObjectAsset& tool) override { swings.push_back(tool.Id()); }
};

class DigSiteTest : public TreasureTest {
 protected:
  /// A dig site template: `placeFields` and `viewFields` replace the site's and the view's
  /// defaults below (a Materials site of 6 hit points dropping "Drop_Loot", an extra drop of
  /// "Drop_Extra", the partly-dug object at 0.9).
  std::string Site(const std::string& placeFields = "", const std::string& viewFields = "",
                   const std::string& spawnerLists = R"([{"asset": "Drop_Extra"}])", bool withSpawner = true) {
    const std::string key = "Site_" + std::to_string(sites++);
    const std::string place =
        placeFields.empty()
            ? R"("treasureType": "Materials", "dropCollection": {"asset": "Drop_Loot"}, "chestPrefab": {"asset": "Prefab_Chest"})"
            : placeFields;
    const std::string view = viewFields.empty() ? R"("viewPrefabReference": {"asset": "PartlyDug"})" : viewFields;
    Entry(key, "template",
          R"({"name": "Site", "layer": 8, "components": [
        {"type": "BoxCollider", "center": [0, 0.25, 0], "size": [1, 0.5, 1]},)" +
              (withSpawner ? R"({"type": "RandomDropCollectionSpawner", "dropCollections": )" + spawnerLists + "},"
                           : std::string()) +
              R"({"type": "TreasurePlaceView", "viewRoot": {"ref": "Root"}, "crossView": {"ref": "Cross"},
         "viewPlaceHolder": {"ref": "Holder"}, "Stages": [
           {"materialsPercentUpper": 1, "materialsPercentLower": 0.5, "viewObject": {"ref": "Root/Fresh"}},
           {"materialsPercentUpper": 0.5, "materialsPercentLower": -1, "viewObject": {"ref": "Root/Dug"}}], )" +
              view + R"(},
        {"type": "TreasurePlace", "maxHp": 6, "interactionCollider": {"ref": "#BoxCollider"},
         "view": {"ref": "#TreasurePlaceView"},)" +
              (withSpawner ? R"( "extraDropCollectionSpawner": {"ref": "#RandomDropCollectionSpawner"},)" : "") +
              R"( "sound": {"asset": "Dig"}, )" + place + R"(}],
      "children": [{"name": "Root", "children": [{"name": "Fresh"}, {"name": "Dug", "active": false}]},
                   {"name": "Cross", "active": false}, {"name": "Holder", "position": [0, 0, 0.5]}]})");
    return key;
  }
  /// Opens the content, then makes and injects the site of `key` at `at`, as the level does.
  TreasurePlace* OpenWith(const std::string& key, Vector3 at = Vector3(0, 0, 4)) {
    OpenTreasure();
    return Make(key, at);
  }
  TreasurePlace* Make(const std::string& key, Vector3 at) {
    dreeve::GameObject* object = Catalog().Instantiate(key);
    object->transform()->SetPosition(at);
    container->InjectGameObject(*object);
    return object->GetComponent<TreasurePlace>();
  }

  int sites = 0;
  dreeve::LogCapture log;
};

TEST_F(DigSiteTest, SixHitsOfPowerOneGiveFiveExtraDropsThenTheLoot) {
  TreasurePlace* site = OpenWith(Site());
  SeatPlayer(Vector3(0, 0, 0));
  ASSERT_TRUE(site->CanInteract());
  EXPECT_EQ(site->InteractionPriority(), Mining::InteractionPriorityConstants::TREASURE_PLACE_PRIORITY);
  EXPECT_EQ(site->RequiredToolType(), TolvarGame::Balance::Halvern::ToolType::Shovel);
  EXPECT_EQ(site->RequiredToolPower(), 1);
  int finished = 0;
  auto token = site->OnFinished.Subscribe([&](TreasurePlace* s) {
    EXPECT_EQ(s, site);
    ++finished;
  });

  for (int hit = 1; hit <= 6; ++hit) {
    SCOPED_TRACE("hit " + std::to_string(hit));
    site->ApplyDamage(1, Vector3(0.f));
    Step(kFrame, 4);
    EXPECT_EQ(site->HealthBehaviour()->CurrentHp(), 6 - hit);
    EXPECT_EQ(Units("Wood"), hit < 6 ? hit : 5) << "one extra drop per hit while hit points remain";
    EXPECT_EQ(CountObjects("PartlyDug"), hit < 6 ? 1 : 0) << "made at 5/6, removed at 0";
  }
  EXPECT_EQ(Units("Stone"), 3) << "the loot";
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(Plays("Dig"), 6);
  ASSERT_EQ(TreasureStats().FinishedSites().size(), 1u);
  EXPECT_EQ(TreasureStats().FinishedSites()[0].type, "Materials");

  // Finished, it is no candidate any more, whatever its tile says.
  EXPECT_FALSE(site->CanInteract());
  EXPECT_FALSE(site->interactionCollider->enabled());
  site->SetInteractionEnabled(true);
  EXPECT_FALSE(site->CanInteract());
  EXPECT_FALSE(site->interactionCollider->enabled());
  // A later hit only shows and sounds.
  site->ApplyDamage(1, Vector3(0.f));
  Step(kFrame, 4);
  EXPECT_EQ(Units("Wood"), 5);
  EXPECT_EQ(Units("Stone"), 3);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(Plays("Dig"), 7);
  EXPECT_EQ(log.Count(dreeve::LogLevel::Error), 0);
}

// The site in reach is chosen before anything else; finished, it must not be, or the player
// would swing the shovel at it for ever and never mine the tree beside it.
TEST_F(DigSiteTest, AFinishedSiteLeavesTheTargetChoiceToWhatStandsBesideIt) {
  TreasurePlace* site = OpenWith(Site());
  SeatPlayer(Vector3(0, 0, 0));
  auto* brain = dreeve::GameObject::Create("Brain")->AddComponent<SwingingBrain>();
  auto* tree = dreeve::GameObject::Create("Tree")->AddComponent<Tree>();
  const auto choose = [&] {
    std::vector<dreeve::Ref<Mining::IReqiuredToolInteractableObject>> candidates{
        dreeve::Ref<Mining::IReqiuredToolInteractableObject>(tree),
        dreeve::Ref<Mining::IReqiuredToolInteractableObject>(site)};
    Runner().Execute<Mining::StartPlayerInteractCommand>(Mining::TryToInteractObjectsPayload{brain, candidates});
  };
  choose();
  site->ApplyDamage(6, Vector3(0.f));
  site->SetInteractionEnabled(true);  // its tile opening again
  choose();
  EXPECT_THAT(brain->swings, ::testing::ElementsAre("Shovel1", "Axe1"));
}

TEST_F(DigSiteTest, AHitOfNoDamageStillShowsDropsAndSounds) {
  TreasurePlace* site = OpenWith(Site());
  SeatPlayer(Vector3(0, 0, 0));
  int shown = 0;
  auto token = site->view->OnInteract.AddListener([&] { ++shown; });
  site->ApplyDamage(0, Vector3(0.f));
  Step(kFrame, 4);
  EXPECT_EQ(site->HealthBehaviour()->CurrentHp(), 6);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(Units("Wood"), 1);
  EXPECT_EQ(Plays("Dig"), 1);
  EXPECT_EQ(CountObjects("PartlyDug"), 0) << "the fraction is still 1";
}

TEST_F(DigSiteTest, OneStrongHitFinishesWithoutAnExtraDrop) {
  TreasurePlace* site = OpenWith(Site());
  SeatPlayer(Vector3(0, 0, 0));
  site->ApplyDamage(2, Vector3(0.f));
  site->ApplyDamage(10, Vector3(0.f));
  Step(kFrame, 4);
  EXPECT_EQ(site->HealthBehaviour()->CurrentHp(), 0);
  EXPECT_TRUE(site->IsFinished());
  EXPECT_EQ(Units("Wood"), 1) << "only the first hit left hit points";
  EXPECT_EQ(Units("Stone"), 3);
}

TEST_F(DigSiteTest, ANoneSiteFinishesSilently) {
  TreasurePlace* site = OpenWith(Site(R"("treasureType": "None")"));
  int finished = 0;
  auto token = site->OnFinished.Subscribe([&](TreasurePlace*) { ++finished; });
  site->ApplyDamage(6, Vector3(0.f));
  Step(kFrame, 4);
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(LiveBorrowedPieces().empty());
  EXPECT_EQ(CountObjects("Chest"), 0);
  EXPECT_FALSE(site->CanInteract());
}

// A site whose type needs content it lacks throws the fixed message on its finishing hit. The
// frame logs it and goes on; the site is no mining target afterwards (it would be swung at forever).
TEST_F(DigSiteTest, MissingContentIsLoggedAndTheGameGoesOn) {
  struct Case {
    const char* name;
    std::string place;
    std::string view;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"materials without loot", R"("treasureType": "Materials")", "", "DropLoot/Materials is incorrectly set upped"},
      {"chest without template", R"("treasureType": "Chest", "dropCollection": {"asset": "Drop_Chest"})", "",
       "Chest is incorrectly set upped"},
      {"chest without partly-dug template",
       R"("treasureType": "Chest", "dropCollection": {"asset": "Drop_Chest"}, "chestPrefab": {"asset": "Prefab_Chest"})",
       R"("viewVisiblePercent": 0.9)", "Chest is incorrectly set upped"},
      {"chest without loot", R"("treasureType": "Chest", "chestPrefab": {"asset": "Prefab_Chest"})", "",
       "Chest is incorrectly set upped"},
  };
  std::vector<std::string> keys;
  for (const Case& c : cases) keys.push_back(Site(c.place, c.view));
  OpenTreasure();
  SeatPlayer(Vector3(0, 0, 0));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    log.Clear();
    TreasurePlace* site = Make(keys[i], Vector3(static_cast<float>(i) * 3.f, 0, 4));
    int finished = 0;
    auto token = site->OnFinished.Subscribe([&](TreasurePlace*) { ++finished; });
    auto* hitter = dreeve::GameObject::Create("Hitter")->AddComponent<Hitter>();
    hitter->site = dreeve::Ref<TreasurePlace>(site);
    hitter->damage = 6;
    Step(kFrame, 4);
    EXPECT_EQ(log.Count(dreeve::LogLevel::Error, cases[i].message), 1);
    EXPECT_EQ(site->HealthBehaviour()->CurrentHp(), 0);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(Plays("Dig"), 0) << "the throwing hit plays nothing";
    EXPECT_FALSE(site->CanInteract());
    EXPECT_EQ(CountObjects("Chest"), 0);
  }
  Step(kFrame, 10);  // the frame goes on
}

// Broken content the finishing does not need is logged, and the step that needs it skipped.
TEST_F(DigSiteTest, AMissingSpawnerOrViewOrAnEmptyListSkipsItsStep) {
  const std::string noSpawner = Site("", "", "", false);
  const std::string emptyList = Site("", "", "[]");
  OpenTreasure();
  SeatPlayer(Vector3(0, 0, 0));

  TreasurePlace* site = Make(noSpawner, Vector3(0, 0, 4));
  site->ApplyDamage(1, Vector3(0.f));
  Step(kFrame, 4);
  EXPECT_EQ(log.Count(dreeve::LogLevel::Error, "has no extra-drop spawner"), 1);
  EXPECT_EQ(Plays("Dig"), 1);

  site = Make(emptyList, Vector3(3, 0, 4));
  site->ApplyDamage(1, Vector3(0.f));
  Step(kFrame, 4);
  EXPECT_EQ(log.Count(dreeve::LogLevel::Error, "has no drop collections"), 1);

  site->view = nullptr;
  site->ApplyDamage(5, Vector3(0.f));
  Step(kFrame, 4);
  EXPECT_EQ(log.Count(dreeve::LogLevel::Error, "has no view"), 1);
  EXPECT_TRUE(site->IsFinished());
  EXPECT_EQ(Units("Stone"), 3) << "the loot still drops";
  EXPECT_EQ(Units("Wood"), 0);
}

// The partly-dug object takes frames to make: a fraction reaching 0 meanwhile waits for it and
// then removes it, and stage updates while it is being made start no second one.
TEST_F(DigSiteTest, TheFractionReachingZeroDuringTheMakingRemovesTheNewObject) {
  TreasurePlace* site = OpenWith(Site(R"("treasureType": "None")"));
  Catalog().SetLatencyFrames(6);
  site->ApplyDamage(1, Vector3(0.f));
  site->ApplyDamage(1, Vector3(0.f));
  Step(kFrame);
  EXPECT_TRUE(site->view->ViewInstancingInProcess());
  site->ApplyDamage(4, Vector3(0.f));
  Step(kFrame, 12);
  EXPECT_FALSE(site->view->ViewInstancingInProcess());
  EXPECT_EQ(CountObjects("PartlyDug"), 0);
  EXPECT_EQ(site->view->ViewInstance(), nullptr);
}

TEST_F(DigSiteTest, StageUpdatesDuringTheMakingMakeOneObject) {
  TreasurePlace* site = OpenWith(Site());
  SeatPlayer(Vector3(0, 0, 0));
  Catalog().SetLatencyFrames(6);
  site->ApplyDamage(1, Vector3(0.f));
  Step(kFrame);
  site->ApplyDamage(1, Vector3(0.f));
  site->view->SetStage(0.6f);
  Step(kFrame, 12);
  EXPECT_EQ(CountObjects("PartlyDug"), 1);
  ASSERT_NE(site->view->ViewInstance(), nullptr);
  EXPECT_EQ(site->view->ViewInstance()->transform()->parent(), site->view->viewPlaceHolder.Get());
  EXPECT_NEAR(site->view->ViewInstance()->transform()->Position().z, 4.5f, 1e-4f);
}

TEST_F(DigSiteTest, TheTileShowsTheCrossWhileClosedAndReportsEachOpening) {
  TreasurePlace* site = OpenWith(Site());
  int opened = 0;
  auto token = site->OnTileOpened.Subscribe([&](TreasurePlace*) { ++opened; });
  dreeve::GameObject* cross = site->view->crossView.Get();
  dreeve::GameObject* root = site->view->viewRoot.Get();
  site->OnTileClosed(true);
  EXPECT_TRUE(cross->activeSelf());
  EXPECT_FALSE(root->activeSelf());
  EXPECT_FALSE(site->IsTileOpened());
  site->OnTileClosed(false);
  site->OnTileClosed(false);
  EXPECT_FALSE(cross->activeSelf());
  EXPECT_TRUE(root->activeSelf());
  EXPECT_TRUE(site->IsTileOpened());
  EXPECT_EQ(opened, 2);
  site->SetInteractionEnabled(false);
  EXPECT_FALSE(site->CanInteract());
  site->SetInteractionEnabled(true);
  EXPECT_TRUE(site->CanInteract());
}

}  // namespace
}  // namespace Treasure::test
