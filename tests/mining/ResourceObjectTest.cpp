// Resource objects: hit points that are materials, drops of exactly the units removed, the fake
// hit of a too weak tool, stages, regrowth, the tile's switch, and bad content refused by name.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/Collider.h"
#include "game/mining/ResourceObject.h"
#include "tests/mining/MiningTestSupport.h"

namespace Mining::test {
namespace {

using dreeve::Vector3;

// Mines resource objects built from small content records and checks hit points, dropped units,
// shown stage, collider and obstacle after hits and after time. A test queues objects with
// `Place`, and `OpenAndPlace` then opens the content, instantiates the queue and injects the
// objects, so records and templates have to be registered before that call. Damage goes straight
// in through `ApplyDamage`, without a tool or a player. Effects are read from the object itself,
// from the pieces now lying out, from the running statistics and from the captured log, which is
// why most tests step a few frames between a hit and its checks.
class ResourceTest : public MiningTest {
 protected:
  // Registers one record per situation, before `Open` is called by the test. Res_Five has five
  // units and a cooldown of 1000, which is one second; Res_Quick regrows with no wait; Res_Zero,
  // Res_Bare and Res_Loose each lack one thing that mining needs: units, a material, and a piece
  // template for the material.
  void SetUp() override {
    MiningTest::SetUp();
    Record("Res_Five", R"("RequiredToolType": "Axe", "RequiredToolPower": 2, "Material": {"asset": "Material_Wood"},
                          "MaterialCount": 5, "Cooldown": 1000)");
    Record("Res_Quick", R"("RequiredToolType": "Axe", "Material": {"asset": "Material_Wood"}, "MaterialCount": 2,
                           "Cooldown": 0)");
    Record("Res_Zero", R"("RequiredToolType": "Pickaxe", "Material": {"asset": "Material_Stone"}, "MaterialCount": 0)");
    Record("Res_Bare", R"("RequiredToolType": "Pickaxe", "MaterialCount": 3)");
    Material("Loose", 1, "");
    Record("Res_Loose",
           R"("RequiredToolType": "Pickaxe", "Material": {"asset": "Material_Loose"}, "MaterialCount": 3)");
  }
  // Wraps `fields` into a whole record. The helper writes the Id and the comma after it, so
  // `fields` has to be a non-empty list of JSON members without outer braces and without a leading
  // or trailing comma. The sound is the same for each record, so tests can count plays of "Thud"
  // whichever record they use.
  void Record(const std::string& id, const std::string& fields) {
    Balance(id, R"({"type": "ResourceObjectAsset", "value": {"Id": ")" + id + "\", " + fields +
                    R"(}, "sound": {"asset": "Thud"}})");
  }
  /// A resource object of `record` (none for an empty key) at `at`, made and injected as the level
  /// does it by `OpenAndPlace`.
  void Place(const std::string& record, int piles = 5, Vector3 at = Vector3(0, 0, 5)) {
    // A fresh key per call gives each placement its own template, because the record and the
    // number of piles are written into the template's text. An empty `record` leaves the
    // "balanceObject" member out altogether instead of naming an empty asset.
    const std::string key = "Template_" + std::to_string(templates++);
    Entry(key, "template",
          R"({"name": "Resource", "layer": 8, "components": [
        {"type": "CapsuleCollider", "center": [0, 1, 0], "radius": 0.5, "height": 2},
        {"type": "NavMeshObstacle", "shape": "Box", "center": [0, 1, 0], "size": [1, 2, 1], "carving": true},
        {"type": "ResourceObjectView", "Stages": [
          {"materialsPercentUpper": 1, "materialsPercentLower": 0.5, "viewObject": {"ref": "Full"}},
          {"materialsPercentUpper": 0.5, "materialsPercentLower": 0, "viewObject": {"ref": "Half"}},
          {"materialsPercentUpper": 0, "materialsPercentLower": -1, "viewObject": {"ref": "Empty"}}]},
        {"type": "ResourceObject", )" +
              (record.empty() ? std::string() : R"("balanceObject": {"asset": ")" + record + "\"}, ") +
              R"("SpawnRange": 1.5, "MaterialsSpawnsMaxAmount": )" + std::to_string(piles) + R"(,
         "view": {"ref": "#ResourceObjectView"}, "targetCollider": {"ref": "#CapsuleCollider"},
         "obstacle": {"ref": "#NavMeshObstacle"}}],
      "children": [{"name": "Full"}, {"name": "Half", "active": false}, {"name": "Empty", "active": false}]})");
    // Nothing is instantiated yet: the template can be made only once the content is open.
    pending.push_back({key, at});
  }
  /// Opens the content, then instantiates and injects the objects placed so far, in order.
  std::vector<ResourceObject*> OpenAndPlace() {
    // Call this once per test, after the last `Place`. The queue is not emptied, so a second call
    // would make the same objects again.
    Open();
    std::vector<ResourceObject*> made;
    for (const auto& [key, at] : pending) {
      dreeve::GameObject* object = Catalog().Instantiate(key);
      // The position is set before the injection, so the object already stands in its place when
      // it receives its services and its record is checked.
      object->transform()->SetPosition(at);
      container->InjectGameObject(*object);
      made.push_back(object->GetComponent<ResourceObject>());
    }
    return made;
  }
  /// Which stage objects are shown: "F", "H", "E" in that order.
  static std::string Shown(const ResourceObject& resource) {
    std::string shown;
    for (const char* name : {"Full", "Half", "Empty"})
      if (resource.transform()->Find(name)->gameObject()->activeSelf()) shown += name[0];
    return shown;
  }
  // Counts units rather than pieces, since a hit may spread its units over several piles. Pieces
  // that have gone back to their pool are no longer counted; `Statistics().UnitsDropped()` keeps
  // the running total.
  int DroppedUnits() {
    int units = 0;
    for (MaterialInteractionObject* piece : LiveBorrowedPieces()) units += piece->State().ValueInOnePiece;
    return units;
  }
  int Hp(const ResourceObject& resource) { return resource.HealthBehaviour()->CurrentHp(); }

  int templates = 0;
  // Template key and position of each placement, in the order of the `Place` calls; `OpenAndPlace`
  // returns its objects in this order.
  std::vector<std::pair<std::string, Vector3>> pending;
  dreeve::LogCapture log;
};

TEST_F(ResourceTest, EachHitRemovesAtMostWhatIsLeftAndDropsExactlyThat) {
  Place("Res_Five");
  ResourceObject* tree = OpenAndPlace().front();
  ASSERT_TRUE(tree->CanInteract());
  EXPECT_EQ(Shown(*tree), "F");
  struct Hit {
    int damage, hpAfter, droppedAfter;
    const char* shown;
  };
  // With five units, the first hit leaves 3 (0.6, still Full), the second 1 (0.2, Half), and the
  // third asks for 2 but finds 1, so 0 are left and the drops end at 5, not 6.
  for (const Hit& h : {Hit{2, 3, 2, "F"}, Hit{2, 1, 4, "H"}, Hit{2, 0, 5, "E"}}) {
    tree->ApplyDamage(h.damage, Vector3(0.f));
    Step(kFrame, 3);
    EXPECT_EQ(Hp(*tree), h.hpAfter);
    EXPECT_EQ(DroppedUnits(), h.droppedAfter);
    EXPECT_EQ(Shown(*tree), h.shown);
  }
  EXPECT_FALSE(tree->CanInteract()) << "the third hit started the regrowth";
  EXPECT_FALSE(tree->targetCollider->enabled());
  EXPECT_FALSE(tree->obstacle->enabled());
  EXPECT_EQ(Plays("Thud"), 3);
  EXPECT_EQ(Statistics().Hits(), 3);
  EXPECT_EQ(Statistics().UnitsDropped(), 5);
  // The cooldown of 1000 in the record is reported as 1 s, so the 1.2 s stepped below are enough
  // for the regrowth.
  EXPECT_EQ(log.Count(dreeve::LogLevel::Info, "\"Resource\" is empty; it regrows in 1 s"), 1);

  // Regrown, a strong hit on what is left takes what is left.
  StepSeconds(1.2f);
  EXPECT_TRUE(tree->CanInteract());
  EXPECT_EQ(Shown(*tree), "F");
  // Five units again: 2 go with the first hit and the remaining 3 with the hit of 10. Together
  // with the 5 of the first round that makes 10 dropped.
  tree->ApplyDamage(2, Vector3(0.f));
  tree->ApplyDamage(10, Vector3(0.f));
  Step(kFrame, 3);
  EXPECT_EQ(Statistics().UnitsDropped(), 10);
}

TEST_F(ResourceTest, AZeroDamageHitIsOnlyTheFakeHitAndTheSound) {
  Place("Res_Five");
  ResourceObject* tree = OpenAndPlace().front();
  int fake = 0, real = 0;
  // The view has separate events for a fake and a real hit; counting both proves that a hit raises
  // one and not the other.
  auto fakeToken = tree->view->OnFakeInteract.AddListener([&] { ++fake; });
  auto realToken = tree->view->OnInteract.AddListener([&] { ++real; });
  tree->ApplyDamage(0, Vector3(0.f));
  Step(kFrame, 3);
  EXPECT_EQ(fake, 1);
  EXPECT_EQ(real, 0);
  EXPECT_EQ(Hp(*tree), 5);
  EXPECT_EQ(Shown(*tree), "F");
  EXPECT_TRUE(LiveBorrowedPieces().empty());
  EXPECT_EQ(Plays("Thud"), 1);
  EXPECT_EQ(Statistics().ZeroDamageHits(), 1);
}

TEST_F(ResourceTest, RegrowsInTheFirstFrameThatFindsItsCooldownUsedUp) {
  Place("Res_Quick");
  ResourceObject* bush = OpenAndPlace().front();
  int respawns = 0;
  auto token = bush->view->OnRespawn.AddListener([&] { ++respawns; });
  // Damage 5 against 2 units empties the bush inside the call, so it is already closed to
  // interaction before a frame has run. The refill restores the record's 2 units.
  bush->ApplyDamage(5, Vector3(0.f));
  EXPECT_FALSE(bush->CanInteract());
  Step(kFrame);
  EXPECT_TRUE(bush->CanInteract()) << "a cooldown of 0 regrows in the next frame";
  EXPECT_EQ(respawns, 1);
  EXPECT_EQ(Hp(*bush), 2);
  EXPECT_TRUE(bush->targetCollider->enabled());
  EXPECT_TRUE(bush->obstacle->enabled());
}

TEST_F(ResourceTest, WithoutPilesAHitTakesHitPointsAndDropsNothing) {
  // Zero piles leaves no piece to carry the units, yet the hit points still fall from 5 to 3.
  Place("Res_Five", 0);
  ResourceObject* tree = OpenAndPlace().front();
  tree->ApplyDamage(2, Vector3(0.f));
  Step(kFrame, 3);
  EXPECT_EQ(Hp(*tree), 3);
  EXPECT_TRUE(LiveBorrowedPieces().empty());
}

TEST_F(ResourceTest, StagesShowByTheFractionLeft) {
  Place("Res_Five");
  ResourceObject* tree = OpenAndPlace().front();
  struct Case {
    float percent;
    const char* shown;
  };
  // A stage includes its upper bound and excludes its lower one: 0.5 shows Half, not Full, and 0
  // shows Empty, not Half. That is why the Empty stage reaches down to -1; with a lower bound of 0
  // it would not contain 0.
  for (const Case& c : {Case{1, "F"}, Case{0.51f, "F"}, Case{0.5f, "H"}, Case{0.01f, "H"}, Case{0, "E"}}) {
    tree->view->SetStage(c.percent);
    EXPECT_EQ(Shown(*tree), c.shown) << c.percent;
  }
  // This extra stage also covers the fraction 1 but has no object to show. It is reported as one
  // error, and the Full stage is shown all the same.
  tree->view->Stages.push_back({1, 0, nullptr});
  tree->view->SetStage(1);
  EXPECT_EQ(log.Count(dreeve::LogLevel::Error, "Setup issue! There is no viewObject"), 1);
  EXPECT_EQ(Shown(*tree), "F");
}

TEST_F(ResourceTest, TheTileSwitchDecidesTheColliderOnlyWhileItStands) {
  Place("Res_Five");
  ResourceObject* tree = OpenAndPlace().front();
  tree->SetInteractionEnabled(false);
  EXPECT_FALSE(tree->targetCollider->enabled());
  tree->SetInteractionEnabled(true);
  EXPECT_TRUE(tree->targetCollider->enabled());

  // The hit empties the tree, so switching the tile off and on must not bring the collider back
  // during the regrowth.
  tree->ApplyDamage(5, Vector3(0.f));
  tree->SetInteractionEnabled(false);
  tree->SetInteractionEnabled(true);
  EXPECT_FALSE(tree->targetCollider->enabled()) << "regrowing: it stays off";
  // The switch is off when the refill comes. `CanInteract` and the obstacle follow the refill
  // alone, while the collider also waits for the switch.
  tree->SetInteractionEnabled(false);
  StepSeconds(1.2f);
  EXPECT_TRUE(tree->CanInteract()) << "refilled";
  EXPECT_FALSE(tree->targetCollider->enabled()) << "the tile's switch is off";
  EXPECT_TRUE(tree->obstacle->enabled());
  tree->SetInteractionEnabled(true);
  EXPECT_TRUE(tree->targetCollider->enabled());
}

TEST_F(ResourceTest, TheTileShowsItGrowingInOrAtOnce) {
  Place("Res_Five");
  ResourceObject* tree = OpenAndPlace().front();
  tree->HandleOnTileOpened(false, false, 0.5f);
  EXPECT_FALSE(tree->gameObject()->activeSelf());
  // Growing in starts from scale 0 and takes the given 0.5 s: after 0.25 s the scale lies between
  // 0 and 1, and after 0.55 s it is exactly 1.
  tree->HandleOnTileOpened(true, true, 0.5f);
  EXPECT_TRUE(tree->gameObject()->activeSelf());
  EXPECT_EQ(tree->transform()->LocalScale(), Vector3(0.f));
  StepSeconds(0.25f);
  EXPECT_GT(tree->transform()->LocalScale().x, 0.f);
  EXPECT_LT(tree->transform()->LocalScale().x, 1.f);
  StepSeconds(0.3f);
  EXPECT_EQ(tree->transform()->LocalScale(), Vector3(1.f));
}

// A resource its content cannot make minable is refused when it is injected, with one error naming
// the object and the record's file and field; it is never minable, so no hit takes units it could
// not drop.
TEST_F(ResourceTest, BadContentIsANamedErrorAndTheObjectIsNotMinable) {
  // The order of these four matches the order of `named`, as the loop compares them by index.
  Place("");
  Place("Res_Zero");
  Place("Res_Bare");
  Place("Res_Loose");
  const std::vector<ResourceObject*> placed = OpenAndPlace();
  const std::vector<std::string> named = {
      "[Resource] the resource object \"Resource\" has no resource record (\"balanceObject\")",
      "[Resource] Res_Zero.json: value.MaterialCount: must be above 0 (it is 0); the resource object \"Resource\" is "
      "not minable",
      "[Resource] Res_Bare.json: value.Material: names no material; the resource object \"Resource\" is not minable",
      "[Resource] Res_Loose.json: value.Material: the material 'Loose' has no collectable piece template "
      "(\"interactablePrefabRef\")"};
  for (std::size_t i = 0; i < placed.size(); ++i) {
    SCOPED_TRACE(named[i]);
    ResourceObject* resource = placed[i];
    EXPECT_EQ(log.Count(dreeve::LogLevel::Error, named[i]), 1);
    EXPECT_FALSE(resource->CanInteract());
    EXPECT_FALSE(resource->targetCollider->enabled());
    // The hit must be ignored entirely: no pieces, and not even a counted hit in the statistics.
    resource->ApplyDamage(3, Vector3(0.f));
  }
  Step(kFrame, 3);
  EXPECT_TRUE(LiveBorrowedPieces().empty());
  EXPECT_EQ(Statistics().Hits(), 0);
  // The total of 4 shows that neither the refusals nor the hits afterwards logged a further error.
  EXPECT_EQ(log.Count(dreeve::LogLevel::Error), 4);
}

}  // namespace
}  // namespace Mining::test
