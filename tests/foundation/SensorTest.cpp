/*
 * Tests the components that report nearby colliders: OverlapEvents, which queries each frame and
 * compares the hits with the earlier ones, ConeCasterComponent, which filters hits by angle on
 * demand, and TriggerEvents, which forwards trigger messages. The fixtures turn events and hits
 * into strings, so that content and order can be compared at once. Objects are moved first and a
 * step of 0.02 s follows, because the queries see the new poses only after physics has run.
 * Settings such as the layer mask and the buffer size are taken when the component awakes, so
 * those tests create it inside a ConstructionBatch.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/foundation/components/ConeCasterComponent.h"
#include "game/foundation/components/IOverlapExit.h"
#include "game/foundation/components/OverlapEvents.h"
#include "game/foundation/components/TriggerEvents.h"
#include "tests/support/EngineFixture.h"

namespace Foundation::test {
namespace {

using namespace dreeve;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// Sits on the detected object, not on the sensor, and counts how often the sensor tells it that it
// has left.
class ExitCounter : public Component, public IOverlapExit {
 public:
  void OnExit() override { ++exits; }
  int exits = 0;
};

// Records the sensor's events frame by frame as "enter:A", "exit:B", "stay:2", "updated".
class OverlapEventsTest : public dreeve::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameObject* player = GameObject::Create("Player");
    sensor = player->AddComponent<OverlapEvents>();
    // The subscriptions are kept in a member so that the listeners last as long as the fixture.
    subscriptions.push_back(sensor->onOverlapEnter.AddListener([this](OverlapEvents::Colliders list) {
      for (const auto& c : list) events.push_back("enter:" + c->gameObject()->Name());
    }));
    subscriptions.push_back(sensor->onOverlapExit.AddListener([this](OverlapEvents::Colliders list) {
      // A collider that left may have been destroyed since, so an entry can be empty; it would
      // show up as "exit:?".
      for (const auto& c : list) events.push_back("exit:" + (c ? c->gameObject()->Name() : std::string("?")));
    }));
    subscriptions.push_back(sensor->onOverlapStay.AddListener(
        [this](OverlapEvents::Colliders, int count) { events.push_back("stay:" + std::to_string(count)); }));
    subscriptions.push_back(sensor->onUpdated.AddListener([this] { events.push_back("updated"); }));
  }

  GameObject* Piece(const std::string& name, Vector3 at) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    go->AddComponent<SphereCollider>()->SetRadius(0.1f);
    return go;
  }
  // One frame with exactly one physics step, so the query sees the poses set before it.
  std::vector<std::string> Frame() {
    // Cleared first, so the returned copy holds the events of this frame only.
    events.clear();
    Step(0.02f);
    return events;
  }

  OverlapEvents* sensor = nullptr;
  std::vector<std::string> events;
  std::vector<Subscription> subscriptions;
};

TEST_F(OverlapEventsTest, ColliderEntersStaysAndLeavesOnce) {
  GameObject* piece = Piece("A", {5, 0, 0});
  auto* counter = piece->AddComponent<ExitCounter>();
  EXPECT_THAT(Frame(), ElementsAre("updated"));  // no hits: no stay, no enter, but the update is told

  piece->transform()->SetPosition({1, 0, 0});
  // The order matters here: stay is raised before enter, and the update comes last. The next frame
  // has the same hit and so no second enter.
  EXPECT_THAT(Frame(), ElementsAre("stay:1", "enter:A", "updated"));
  EXPECT_THAT(Frame(), ElementsAre("stay:1", "updated"));

  piece->transform()->SetPosition({5, 0, 0});
  // Leaving tells both the listeners and the object's own OnExit, once each; the frame after it
  // adds nothing.
  EXPECT_THAT(Frame(), ElementsAre("exit:A", "updated"));
  EXPECT_EQ(counter->exits, 1);
  EXPECT_THAT(Frame(), ElementsAre("updated"));
  EXPECT_EQ(counter->exits, 1);
}

TEST_F(OverlapEventsTest, DestroyedHitDoesNotBringBackCollidersThatLeft) {
  std::vector<GameObject*> pieces{Piece("A", {0.5f, 0, 0}), Piece("B", {0, 0, 0.5f}), Piece("C", {-0.5f, 0, 0})};
  std::string firstSlot;
  // The order in which the query returns its hits is not fixed, so the test records which piece is
  // in the first slot.
  auto peek = sensor->onOverlapStay.AddListener(
      [&](OverlapEvents::Colliders hits, int) { firstSlot = hits[0]->gameObject()->Name(); });
  EXPECT_THAT(Frame(), UnorderedElementsAre("stay:3", "enter:A", "enter:B", "enter:C", "updated"));
  peek.Reset();

  // The collider in the first slot is destroyed, the others leave: the empty first entry must not
  // keep the stale entries behind it alive in the buffer.
  std::vector<std::string> left;
  for (GameObject* piece : pieces) {
    if (piece->Name() == firstSlot) {
      DestroyImmediate(piece);
    } else {
      left.push_back("exit:" + piece->Name());
      piece->transform()->SetPosition({10, 0, 0});
    }
  }
  // Only the two living pieces are reported as left; the destroyed one causes neither an exit nor
  // a "?" entry. The quiet frames after that show that nothing stale comes back.
  EXPECT_THAT(Frame(), UnorderedElementsAre(left[0], left[1], "updated"));
  for (int i = 0; i < 4; ++i) EXPECT_THAT(Frame(), ElementsAre("updated")) << "frame " << i;
}

TEST_F(OverlapEventsTest, OnlyTheMaskTakenAtCreationIsQueried) {
  GameObject* other = Piece("OtherLayer", {1, 0, 0});
  other->SetLayer(5);
  Piece("Default", {-1, 0, 0});
  OverlapEvents* masked = nullptr;
  {
    // Holds back the awakening until the end of the block. Without it the sensor would awake in
    // AddComponent and take its mask before the next lines set it.
    ConstructionBatch batch;  // the mask is authored before the object awakes
    masked = GameObject::Create("Masked")->AddComponent<OverlapEvents>();
    masked->interactionLayerMask = 1 << 5;
  }
  std::vector<std::string> seen;
  auto s = masked->onOverlapEnter.AddListener([&](OverlapEvents::Colliders list) {
    for (const auto& c : list) seen.push_back(c->gameObject()->Name());
  });
  sensor->interactionLayerMask = 1 << 5;  // too late for the first sensor: it keeps every layer
  // The first sensor sees both pieces, while the masked one, with only the bit of layer 5 set,
  // sees just the piece on that layer.
  EXPECT_THAT(Frame(), UnorderedElementsAre("stay:2", "enter:OtherLayer", "enter:Default", "updated"));
  EXPECT_THAT(seen, ElementsAre("OtherLayer"));
}

TEST_F(OverlapEventsTest, ReenabledSensorReportsWhatLeftMeanwhile) {
  GameObject* piece = Piece("A", {1, 0, 0});
  Piece("B", {0, 0, 1});
  Frame();
  sensor->SetEnabled(false);
  piece->transform()->SetPosition({9, 0, 0});
  EXPECT_TRUE(Frame().empty());
  sensor->SetEnabled(true);
  // The hits from before the pause are kept while disabled: A is reported as left in the first
  // frame after it, and B, still inside, is not entered again.
  EXPECT_THAT(Frame(), ElementsAre("stay:1", "exit:A", "updated"));
}

class ConeCasterTest : public dreeve::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    caster = GameObject::Create("Player")->AddComponent<ConeCasterComponent>();
  }
  // A collider at `degrees` off the forward direction (turned about Y), 1 unit away.
  void TargetAt(const std::string& name, float degrees, float height = 0) {
    GameObject* go = GameObject::Create(name);
    // Turns the forward vector about Y, so the target is 1 unit away on the level before the
    // height is added.
    go->transform()->SetPosition(Math::Rotate(Math::Euler(0, degrees, 0), Vector3(0, 0, 1)) + Vector3(0, height, 0));
    go->AddComponent<SphereCollider>()->SetRadius(0.05f);
  }
  std::vector<std::string> Names(const std::vector<Ref<Collider>>& list) {
    std::vector<std::string> out;
    for (const auto& c : list) out.push_back(c->gameObject()->Name());
    return out;
  }
  ConeCasterComponent* caster = nullptr;
};

TEST_F(ConeCasterTest, DefaultConeTakesUpTo45Degrees) {
  TargetAt("44", 44);
  // With radius 0.05 at distance 1 this sphere spans about 2.9 degrees to each side and so reaches
  // in to about 43 degrees. It is still left out, so touching the cone is not enough.
  TargetAt("46", 46);
  TargetAt("Behind", 180);
  for (float x : {1.f, -1.f}) {  // exactly on the edge of the cone
    GameObject* edge = GameObject::Create(x > 0 ? "45" : "-45");
    // Equal x and z give exactly 45 degrees without the rounding of a rotation; the edge itself
    // belongs to the cone.
    edge->transform()->SetPosition({x, 0, 1});
    edge->AddComponent<SphereCollider>()->SetRadius(0.05f);
  }
  GameObject* above = GameObject::Create("Above");
  above->transform()->SetPosition({0, 1, 0});
  above->AddComponent<SphereCollider>()->SetRadius(0.05f);
  // At the caster's own position there is no direction to measure, so the angle counts as 0 and
  // the collider is taken.
  GameObject* inside = GameObject::Create("Inside");
  inside->AddComponent<SphereCollider>()->SetRadius(0.05f);
  Step(0.02f);
  EXPECT_THAT(Names(caster->Cast()), UnorderedElementsAre("44", "45", "-45", "Inside"));
}

TEST_F(ConeCasterTest, AngleIsThreeDimensionalAndExactAtTheEdge) {
  EXPECT_LE(ConeCasterComponent::AngleBetween({1, 0, 1}, {0, 0, 1}), 45.f);
  EXPECT_LE(ConeCasterComponent::AngleBetween({3, 0, 3}, {0, 0, 2}), 45.f);
  // The cosine is 1 / sqrt(1 + 0.09 + 1), about 0.692, which gives about 46.2 degrees; without the
  // height it would be 45.
  EXPECT_GT(ConeCasterComponent::AngleBetween({1, 0.3f, 1}, {0, 0, 1}), 45.f);  // height widens it
  // A zero vector has no direction; the result is 0 instead of a division by zero.
  EXPECT_EQ(ConeCasterComponent::AngleBetween({0, 0, 0}, {0, 0, 1}), 0.f);
  EXPECT_NEAR(ConeCasterComponent::AngleBetween({0, 1, 0}, {0, 0, 1}), 90.f, 1e-4);
}

TEST_F(ConeCasterTest, CastReusesOneListAndReplacesTheResult) {
  TargetAt("Front", 0);
  Step(0.02f);
  const auto* first = &caster->Cast();
  EXPECT_EQ(first->size(), 1u);
  caster->transform()->SetEulerAngles({0, 180, 0});
  const auto* second = &caster->Cast();
  // Both calls return the same list, so the second cast overwrites the first result. A caller that
  // needs the old hits must copy them before casting again.
  EXPECT_EQ(first, second);
  EXPECT_TRUE(second->empty());
}

TEST_F(ConeCasterTest, BufferSizeLimitsTheHits) {
  GameObject* go = GameObject::Create("Small");
  auto* small = go->AddComponent<ConeCasterComponent>();
  EXPECT_EQ(small->Cast().size(), 0u);
  GameObject* batchObject = nullptr;
  {
    // The buffer is sized on awakening, so the limit of 2 has to be set before the block ends.
    ConstructionBatch batch;
    batchObject = GameObject::Create("Limited");
    batchObject->AddComponent<ConeCasterComponent>()->maxCachedCollidersAmount = 2;
  }
  // Targets at 0, 5, 10, 15 and 20 degrees, all well inside the cone, so only the buffer can
  // reduce the count.
  for (int i = 0; i < 5; ++i) TargetAt("T" + std::to_string(i), static_cast<float>(i * 5));
  Step(0.02f);
  EXPECT_EQ(batchObject->GetComponent<ConeCasterComponent>()->Cast().size(), 2u);
  EXPECT_EQ(small->Cast().size(), 5u);
}

class TriggerEventsFixture : public dreeve::test::EngineTest {};

TEST_F(TriggerEventsFixture, ForwardsEnterStayExit) {
  GameObject* zone = GameObject::Create("Zone");
  auto* trigger = zone->AddComponent<SphereCollider>();
  trigger->SetIsTrigger(true);
  trigger->SetRadius(1);
  auto* events = zone->AddComponent<TriggerEvents>();
  std::vector<std::string> log;
  auto s1 = events->onTriggerEnter.AddListener([&](Collider* c) { log.push_back("enter:" + c->gameObject()->Name()); });
  auto s2 = events->onTriggerStay.AddListener([&](Collider*) { log.push_back("stay"); });
  auto s3 = events->onTriggerExit.AddListener([&](Collider* c) { log.push_back("exit:" + c->gameObject()->Name()); });

  GameObject* player = GameObject::Create("Player");
  player->transform()->SetPosition({5, 0, 0});
  player->AddComponent<SphereCollider>()->SetRadius(0.5f);
  // Kinematic, so physics does not push the player and only the positions set here move it.
  player->AddComponent<Rigidbody>()->SetIsKinematic(true);
  Step(0.02f);
  player->transform()->SetPosition({0.5f, 0, 0});
  // The centres are 0.5 apart and the radii add up to 1.5, so they overlap: the first step gives
  // enter, the second stay.
  Step(0.02f, 2);
  player->transform()->SetPosition({5, 0, 0});
  Step(0.02f);
  EXPECT_THAT(log, ElementsAre("enter:Player", "stay", "exit:Player"));
}

}  // namespace
}  // namespace Foundation::test
