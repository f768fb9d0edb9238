/*
 * Drives the physics world through game objects and checks overlap queries, raycasts, trigger and
 * collision callbacks, rigidbodies, joints and the project's layer settings. Tests build objects
 * with the fixture's helpers, change them as game code would, run whole steps, and then compare
 * positions, counts or the event log. Recorder components append one line per callback to a log
 * shared through a pointer, so the order of lines shows the order of delivery. Queries see some
 * changes at once, while events arrive when a step runs, so the place of each PhysicsStep call
 * matters.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joint.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/EngineFixture.h"

namespace dreeve::test {
namespace {

// One physics step in seconds: 50 steps make one second, 25 make half a second.
constexpr float kStep = 0.02f;

// Writes "<event> <own object> <other object>" for every trigger callback it receives.
class TriggerRecorder final : public Component {
 public:
  explicit TriggerRecorder(std::vector<std::string>* log) : log_(log) {}
  // Called after the line has been written, so the enter is on record even when the hook destroys
  // one of the objects.
  std::function<void(Collider*)> onEnter;

 protected:
  void OnTriggerEnter(Collider* other) override {
    Write("enter", other);
    if (onEnter) onEnter(other);
  }
  void OnTriggerStay(Collider* other) override { Write("stay", other); }
  void OnTriggerExit(Collider* other) override { Write("exit", other); }

 private:
  void Write(const char* what, Collider* other) {
    log_->push_back(std::string(what) + " " + gameObject()->Name() + " " + other->gameObject()->Name());
  }
  // Borrowed from the fixture, which must outlive the component.
  std::vector<std::string>* log_;
};

// Writes "<event> <own object> <other object>" for every collision callback it receives.
class CollisionRecorder final : public Component {
 public:
  explicit CollisionRecorder(std::vector<std::string>* log) : log_(log) {}

 protected:
  void OnCollisionEnter(const Collision& c) override { Write("hit", c); }
  void OnCollisionExit(const Collision& c) override { Write("part", c); }

 private:
  // The last word tells whether the other side belongs to a rigidbody: the ground hears "hit
  // Ground Crate body", the crate hears "hit Crate Ground static".
  void Write(const char* what, const Collision& c) {
    log_->push_back(std::string(what) + " " + gameObject()->Name() + " " + c.gameObject->Name() +
                    (c.rigidbody != nullptr ? " body" : " static"));
  }
  std::vector<std::string>* log_;
};

// Throws a value that is no exception object from its enter callbacks.
class EnterThrower final : public Component {
 protected:
  // An int matches no handler for std::exception, so it gets past the engine unless there is a
  // catch-all around the callback.
  void OnTriggerEnter(Collider*) override { throw 42; }
  void OnCollisionEnter(const Collision&) override { throw 42; }
};

class PhysicsTest : public EngineTest {
 protected:
  // Layer and position are set before the collider is added, and there is no body: the result is a
  // static collider that tests query straight away without a step.
  GameObject* Sphere(const std::string& name, Vector3 at, float radius = 0.5f, int layer = 0) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(layer);
    go->transform()->SetPosition(at);
    go->AddComponent<SphereCollider>()->SetRadius(radius);
    return go;
  }
  // The recorder sits on the box itself, so a test logs the zone's side by default and the other
  // object's side only if it adds a recorder there.
  GameObject* TriggerBox(const std::string& name, Vector3 at, Vector3 size) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(true);
    go->AddComponent<TriggerRecorder>(&log);
    return go;
  }
  // A kinematic body with a sphere, as characters carry.
  GameObject* Mover(const std::string& name, Vector3 at) {
    GameObject* go = Sphere(name, at);
    go->AddComponent<Rigidbody>()->SetIsKinematic(true);
    return go;
  }
  // Runs one frame of exactly one physics step.
  void PhysicsStep(int steps = 1) { Step(kStep, steps); }

  std::vector<std::string> log;
};

TEST_F(PhysicsTest, SphereOverlapFiltersByMaskAndFillsAtMostTheBuffer) {
  // The four spheres stand at x = 0, 0.2, 0.4 and 0.6, all within reach of a query at 0.3 with
  // radius 1. With B that makes five hits; Far, at 10, stays out.
  for (int i = 0; i < 4; ++i) Sphere("A" + std::to_string(i), Vector3(i * 0.2f, 0, 0), 0.5f, 6);
  Sphere("B", Vector3(0, 0.3f, 0), 0.5f, 7);
  Sphere("Far", Vector3(10, 0, 0), 0.5f, 6);

  std::array<Ref<Collider>, 8> all;
  EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3(0.3f, 0, 0), 1, all), 5);
  EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3(0.3f, 0, 0), 1, all, 1 << 7), 1);
  EXPECT_EQ(all[0]->gameObject()->Name(), "B");

  // A full buffer: three written from index 0, the entry after them left as it was.
  GameObject* sentinel = Sphere("Sentinel", Vector3(100, 0, 0));
  std::array<Ref<Collider>, 4> small;
  small[3] = sentinel->GetComponent<Collider>();
  // A view of the first three entries: four spheres match on layer 6, one more than fit, so the
  // call must return 3 and must not touch small[3].
  std::span<Ref<Collider>> three(small.data(), 3);
  EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3(0.3f, 0, 0), 1, three, 1 << 6), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(small[i]->gameObject()->Layer(), 6);
  EXPECT_EQ(small[3]->gameObject()->Name(), "Sentinel");

  // A box query with a 1000-entry buffer sees every collider in its volume.
  std::vector<Ref<Collider>> big(1000);
  // Far and Sentinel lie outside this box, at 10 and 100, so the four A spheres and B remain; the
  // small box at 10 then finds Far alone.
  EXPECT_EQ(Physics::OverlapBoxNonAlloc(Vector3(0, 0, 0), Vector3(2, 2, 2), big), 5);
  EXPECT_EQ(Physics::OverlapBoxNonAlloc(Vector3(10, 0, 0), Vector3(0.1f, 0.1f, 0.1f), big), 1);
}

TEST_F(PhysicsTest, DisabledOrDestroyedCollidersLeaveQueriesAtOnce) {
  GameObject* a = Sphere("A", Vector3(0, 0, 0));
  GameObject* b = Sphere("B", Vector3(0.5f, 0, 0));
  std::array<Ref<Collider>, 4> hits;
  ASSERT_EQ(Physics::OverlapSphereNonAlloc(Vector3(0, 0, 0), 1, hits), 2);

  a->GetComponent<Collider>()->SetEnabled(false);
  // A is out and B is left, so B's handle is now in hits[0].
  EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3(0, 0, 0), 1, hits), 1);
  Destroy(b);  // takes effect at the end of the frame, but the collider is out of queries now
  // Nothing is found and nothing is written, so hits[0] still refers to B; that is why it can be
  // checked after the frame has really destroyed B.
  EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3(0, 0, 0), 1, hits), 0);
  Step(0.02f);
  EXPECT_FALSE(hits[0]);  // the handle of the destroyed collider reads empty
  a->GetComponent<Collider>()->SetEnabled(true);
  EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3(0, 0, 0), 1, hits), 1);
}

TEST_F(PhysicsTest, RaycastFindsTheNearestColliderOnTheMask) {
  Sphere("Near", Vector3(0, 0, 5), 0.5f, 0);
  Sphere("Farther", Vector3(0, 0, 8), 0.5f, 6);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), hit));
  EXPECT_EQ(hit.collider->gameObject()->Name(), "Near");
  // The ray stops at the surface: centre at 5 minus radius 0.5 is 4.5.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  // Near is on layer 0 and not in the mask, so the ray passes through it to the sphere behind.
  ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), hit, 100, 1 << 6));
  EXPECT_EQ(hit.collider->gameObject()->Name(), "Farther");
  // The nearest surface is 4.5 away, beyond the range of 3.
  EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), hit, 3));
}

TEST_F(PhysicsTest, TriggerReportsEnterThenStayEachStepThenExit) {
  TriggerBox("Zone", Vector3(0, 0, 0), Vector3(2, 2, 2));
  GameObject* player = Mover("Player", Vector3(5, 0, 0));
  player->AddComponent<TriggerRecorder>(&log);
  PhysicsStep();
  EXPECT_TRUE(log.empty());

  player->transform()->SetPosition(Vector3(0.5f, 0, 0));
  PhysicsStep();
  // Both objects carry a recorder, so each enter gives two lines, the trigger's own object first.
  EXPECT_EQ(log, (std::vector<std::string>{"enter Zone Player", "enter Player Zone"}));
  log.clear();
  PhysicsStep(3);
  EXPECT_EQ(log.size(), 6u);  // a stay on both objects in each of three steps
  EXPECT_EQ(log[0], "stay Zone Player");
  log.clear();

  player->transform()->SetPosition(Vector3(5, 0, 0));
  PhysicsStep();
  EXPECT_EQ(log, (std::vector<std::string>{"exit Zone Player", "exit Player Zone"}));
  log.clear();
  // The exit is reported once; a pair that has parted stays silent.
  PhysicsStep();
  EXPECT_TRUE(log.empty());
}

TEST_F(PhysicsTest, TriggerPairsNeedABodyAndCollidingLayers) {
  TriggerBox("Zone", Vector3(0, 0, 0), Vector3(2, 2, 2));
  Sphere("StaticRock", Vector3(0, 0, 0));  // static against static: no events
  GameObject* enemy = Mover("Enemy", Vector3(0, 0, 0));
  enemy->SetLayer(7);
  // Zone is on layer 0 and Enemy on 7, so this pair is switched off even though one side has a
  // body and they overlap.
  Physics::IgnoreLayerCollision(0, 7);
  PhysicsStep();
  EXPECT_TRUE(log.empty());
  Physics::IgnoreLayerCollision(0, 7, false);
  PhysicsStep();
  // Enemy has no recorder, so there is one line. StaticRock overlaps the zone on a permitted layer
  // and still gives no event, as neither side has a body.
  EXPECT_EQ(log, (std::vector<std::string>{"enter Zone Enemy"}));
}

TEST_F(PhysicsTest, ReenablingATriggerInsideABodyRaisesEnterAgain) {
  GameObject* tool = TriggerBox("Tool", Vector3(0, 0, 0), Vector3(1, 1, 1));
  Mover("Rock", Vector3(0.2f, 0, 0));
  PhysicsStep();
  ASSERT_EQ(log, (std::vector<std::string>{"enter Tool Rock"}));
  log.clear();

  auto* collider = tool->GetComponent<Collider>();
  collider->SetEnabled(false);
  PhysicsStep();
  EXPECT_TRUE(log.empty());  // switching off ends the pair without an exit
  collider->SetEnabled(true);
  PhysicsStep();
  EXPECT_EQ(log, (std::vector<std::string>{"enter Tool Rock"}));

  // The trigger's object hears first, even when it joined the world after the other.
  log.clear();
  GameObject* zone = TriggerBox("Zone", Vector3(0, 0, 0), Vector3(3, 3, 3));
  // Switching the zone off and on again makes it join the world after Rock, while Rock gets its
  // recorder in between.
  zone->SetActive(false);
  GameObject::Find("Rock")->AddComponent<TriggerRecorder>(&log);
  zone->SetActive(true);
  PhysicsStep();
  // Tool and Rock were already paired, so they report a stay, and the new pair's enters come
  // before it. Each stay now gives two lines because Rock has a recorder too.
  EXPECT_EQ(log, (std::vector<std::string>{"enter Zone Rock", "enter Rock Zone", "stay Tool Rock", "stay Rock Tool"}));
  // Like the disabled collider above, a deactivated zone ends its pair without an exit, so no Zone
  // line shows up in the last comparison.
  zone->SetActive(false);

  // Off and on within one step also counts as a new entry.
  log.clear();
  collider->SetEnabled(false);
  collider->SetEnabled(true);
  PhysicsStep();
  EXPECT_EQ(log, (std::vector<std::string>{"enter Tool Rock", "enter Rock Tool"}));
}

TEST_F(PhysicsTest, ABodyDestroyedInsideACallbackGetsNoFurtherEvents) {
  // Runs once with immediate destruction inside the callback and once with destruction at the end
  // of the frame; what is heard must be the same.
  for (const bool immediate : {true, false}) {
    GameObject* zoneA = TriggerBox("ZoneA", Vector3(0, 0, 0), Vector3(2, 2, 2));
    GameObject* zoneB = TriggerBox("ZoneB", Vector3(0.5f, 0, 0), Vector3(2, 2, 2));
    Mover("Piece", Vector3(0.2f, 0, 0));
    // Piece overlaps both zones, and ZoneA is told first. Its hook destroys Piece while ZoneB's
    // enter is still to be delivered.
    zoneA->GetComponent<TriggerRecorder>()->onEnter = [immediate](Collider* other) {
      if (immediate) {
        DestroyImmediate(other->gameObject());
      } else {
        Destroy(other->gameObject());
      }
    };
    log.clear();
    PhysicsStep();
    // ZoneB stays silent in both rounds: an object marked for destruction no longer takes part in
    // events, even though it still exists until the frame ends.
    EXPECT_EQ(log, (std::vector<std::string>{"enter ZoneA Piece"})) << immediate;
    // Piece was the only body; the deferred destroy has also been carried out, since PhysicsStep
    // runs a whole frame.
    EXPECT_EQ(Engine::Current().System<PhysicsWorld>().BodyCount(), 0u);
    log.clear();
    PhysicsStep(2);
    EXPECT_TRUE(log.empty());
    DestroyImmediate(zoneA);
    DestroyImmediate(zoneB);
  }
}

TEST_F(PhysicsTest, StaticCollidersMovedByCodeAreFoundWhereTheyAreAtTheNextStep) {
  struct Case {
    const char* how;
    std::function<void(GameObject& zone, GameObject& holder)> move;
  };
  // Each case brings the zone over the player at x = 10. The last one leaves the zone at the
  // origin but scales its unit box by 25, so it reaches 12.5 to each side.
  const Case cases[] = {
      {"its own transform", [](GameObject& zone, GameObject&) { zone.transform()->SetPosition(Vector3(10, 0, 0)); }},
      {"its parent", [](GameObject&, GameObject& holder) { holder.transform()->SetPosition(Vector3(10, 0, 0)); }},
      {"its parent's scale, and so its own size",
       [](GameObject&, GameObject& holder) { holder.transform()->SetLocalScale(Vector3(25)); }},
  };
  for (const Case& c : cases) {
    GameObject* holder = GameObject::Create("Holder");
    GameObject* zone = TriggerBox("Zone", Vector3(0, 0, 0), Vector3(1, 1, 1));
    zone->transform()->SetParent(holder->transform());
    GameObject* player = Mover("Player", Vector3(10, 0, 0));
    PhysicsStep();
    std::array<Ref<Collider>, 4> hits;
    // Mask 1 is layer 0, which both objects are on, so the count of 1 shows that the zone is not
    // there yet.
    ASSERT_EQ(Physics::OverlapSphereNonAlloc(Vector3(10, 0, 0), 0.1f, hits, 1), 1) << c.how;  // the player alone
    ASSERT_TRUE(log.empty()) << c.how;

    c.move(*zone, *holder);
    PhysicsStep();
    // Queries include triggers by default, so the zone now counts along with the player.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3(10, 0, 0), 0.1f, hits, 1), 2) << c.how;
    EXPECT_EQ(log, (std::vector<std::string>{"enter Zone Player"})) << c.how;
    log.clear();
    // The zone is a child of the holder and goes with it.
    DestroyImmediate(holder);
    DestroyImmediate(player);
    PhysicsStep();
    EXPECT_TRUE(log.empty()) << c.how;
  }

  // Moves too small to tell apart one by one still add up to one that reaches the world.
  GameObject* rock = Sphere("Rock", Vector3(0, 0, 5));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), hit, 10));
  const float before = hit.distance;
  // Each move is 0.009 mm, but 200 of them add up to 1.8 mm. If each step compared the rock only
  // with its place one step earlier, the drift would never be noticed and the ray would still
  // report the old distance.
  for (int i = 0; i < 200; ++i) {
    rock->transform()->Translate(Vector3(0, 0, -9e-6f));
    PhysicsStep();
  }
  ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), hit, 10));
  EXPECT_NEAR(hit.distance, before - 1.8e-3f, 3e-4f);
}

TEST_F(PhysicsTest, LayerChangesApplyToTriggerPairsAtTheNextStep) {
  // The zone is static and the player a body, so each side's change is picked up at a different
  // point of the step; and a pair that keeps moving a little is judged anew as well as a still one.
  for (const bool zoneSide : {true, false}) {
    for (const bool drifting : {false, true}) {
      const std::string which = std::string(zoneSide ? "zone" : "player") + (drifting ? ", drifting" : ", still");
      GameObject* zone = TriggerBox("Zone", Vector3(0, 0, 0), Vector3(2, 2, 2));
      GameObject* player = Mover("Player", Vector3(0, 0, 0));
      // When drifting, both objects move by the same amount before each step, so their overlap
      // does not change and the layers alone decide the events.
      auto steps = [&](int n) {
        for (int i = 0; i < n; ++i) {
          if (drifting)
            for (GameObject* go : {zone, player}) go->transform()->Translate(Vector3(1e-3f, 0, 0));
          PhysicsStep();
        }
      };
      GameObject* changing = zoneSide ? zone : player;
      // With layers 0 and 7 ignoring each other, moving one side to layer 7 is enough to part the
      // pair, and back to 0 to join it.
      Physics::IgnoreLayerCollision(0, 7);
      changing->SetLayer(7);
      steps(3);
      EXPECT_TRUE(log.empty()) << which;
      changing->SetLayer(0);
      steps(1);
      EXPECT_EQ(log, (std::vector<std::string>{"enter Zone Player"})) << which;
      log.clear();
      // A pair parted by a layer change does get an exit, unlike one whose collider is switched
      // off.
      changing->SetLayer(7);
      steps(1);
      EXPECT_EQ(log, (std::vector<std::string>{"exit Zone Player"})) << which;
      log.clear();
      // The changed object is still on layer 7, so the matrix alone lets the pair in again. This
      // also restores the matrix for the next round.
      Physics::IgnoreLayerCollision(0, 7, false);  // a change of the matrix reaches the pair too
      steps(1);
      EXPECT_EQ(log, (std::vector<std::string>{"enter Zone Player"})) << which;
      log.clear();
      DestroyImmediate(zone);
      DestroyImmediate(player);
    }
  }
}

TEST_F(PhysicsTest, CollidersFollowTheirOwnerWhenABodyComesGoesOrTheyAreReparented) {
  // A static piece overlapping a static zone: no events until the piece belongs to a body.
  using Change = std::function<void(GameObject&, GameObject&)>;  // piece, cart
  struct Case {
    const char* how;
    Change setup, attach, detach;
  };
  const Change none = [](GameObject&, GameObject&) {};
  const Case cases[] = {
      {"a body added and removed on its object", none,
       [](GameObject& piece, GameObject&) { piece.AddComponent<Rigidbody>()->SetIsKinematic(true); },
       [](GameObject& piece, GameObject&) { DestroyImmediate(piece.GetComponent<Rigidbody>()); }},
      {"a body on its parent switched on and off",
       [](GameObject& piece, GameObject& cart) {
         // The piece is parented first and the body switched off after, so the case starts with a
         // piece that belongs to no active body.
         piece.transform()->SetParent(cart.transform());
         cart.GetComponent<Rigidbody>()->SetEnabled(false);
       },
       [](GameObject&, GameObject& cart) { cart.GetComponent<Rigidbody>()->SetEnabled(true); },
       [](GameObject&, GameObject& cart) { cart.GetComponent<Rigidbody>()->SetEnabled(false); }},
      {"re-parented under a body and back out", none,
       [](GameObject& piece, GameObject& cart) { piece.transform()->SetParent(cart.transform()->GetChild(0)); },
       [](GameObject& piece, GameObject&) { piece.transform()->SetParent(nullptr); }},
  };
  for (const Case& c : cases) {
    TriggerBox("Zone", Vector3(0, 0, 0), Vector3(2, 2, 2));
    GameObject* piece = Sphere("Piece", Vector3(0.2f, 0, 0), 0.3f);
    // The piece is a trigger as well, so two triggers meet here; they report to each other only
    // while one of them belongs to a body. The piece has no recorder, so each event gives the
    // zone's line alone.
    piece->GetComponent<Collider>()->SetIsTrigger(true);
    // A kinematic cart without colliders of its own, with an empty child to hang things on.
    GameObject* cart = GameObject::Create("Cart");
    cart->AddComponent<Rigidbody>()->SetIsKinematic(true);
    // Hook is the cart's first child, the one GetChild(0) returns, so the last case puts the piece
    // two levels below the body.
    GameObject::Create("Hook", cart->transform());
    c.setup(*piece, *cart);
    auto* collider = piece->GetComponent<Collider>();
    PhysicsStep(2);
    ASSERT_TRUE(log.empty()) << c.how;  // static against static
    ASSERT_EQ(collider->attachedRigidbody(), nullptr) << c.how;

    c.attach(*piece, *cart);
    PhysicsStep();
    EXPECT_NE(collider->attachedRigidbody(), nullptr) << c.how;
    EXPECT_EQ(log, (std::vector<std::string>{"enter Zone Piece"})) << c.how;
    log.clear();
    PhysicsStep();
    // A stay in the next step shows that the pair was kept and not entered a second time.
    EXPECT_EQ(log, (std::vector<std::string>{"stay Zone Piece"})) << c.how;
    log.clear();

    c.detach(*piece, *cart);
    PhysicsStep();
    EXPECT_EQ(collider->attachedRigidbody(), nullptr) << c.how;
    // Losing the body ends the pair with an exit, because the collider itself is still enabled and
    // in place.
    EXPECT_EQ(log, (std::vector<std::string>{"exit Zone Piece"})) << c.how;
    log.clear();
    PhysicsStep();
    EXPECT_TRUE(log.empty()) << c.how;
    DestroyImmediate(GameObject::Find("Zone"));
    // The piece goes before the cart: in the second case it is still the cart's child, and
    // destroying the cart first would take it along and leave this pointer dangling.
    DestroyImmediate(piece);
    DestroyImmediate(cart);
  }

  // With bodies nested, the collider passes to the body above when its own goes, at once.
  GameObject* arm = Mover("Arm", Vector3(5, 0, 0));
  GameObject* hand = Mover("Hand", Vector3(5, 1, 0));
  hand->transform()->SetParent(arm->transform());
  PhysicsStep();
  auto* handCollider = hand->GetComponent<Collider>();
  EXPECT_EQ(handCollider->attachedRigidbody(), hand->GetComponent<Rigidbody>());
  hand->GetComponent<Rigidbody>()->SetEnabled(false);
  // Read with no step since the body was switched off, so the owner must be found at the time of
  // the change: first the arm above, then the hand again.
  EXPECT_EQ(handCollider->attachedRigidbody(), arm->GetComponent<Rigidbody>());
  hand->GetComponent<Rigidbody>()->SetEnabled(true);
  EXPECT_EQ(handCollider->attachedRigidbody(), hand->GetComponent<Rigidbody>());
}

TEST_F(PhysicsTest, StaticTriggersNeverReportToEachOther) {
  GameObject* a = TriggerBox("ZoneA", Vector3(0, 0, 0), Vector3(2, 2, 2));
  GameObject* b = TriggerBox("ZoneB", Vector3(5, 0, 0), Vector3(2, 2, 2));
  PhysicsStep();
  // A static collider moved by code is placed anew in the world at the next step, which must not
  // make it count as a body. The second move does the same from the other side.
  b->transform()->SetPosition(Vector3(0.5f, 0, 0));  // moved by code into the other
  PhysicsStep(3);
  a->transform()->SetPosition(Vector3(0.4f, 0, 0));
  PhysicsStep();
  EXPECT_TRUE(log.empty());
}

TEST_F(PhysicsTest, ABodyRebuiltAsItMovesTakesItsCollidersAlong) {
  // The cart moves and takes a new part in the same frame; then it stands still.
  GameObject* cart = Mover("Cart", Vector3(0, 0, 0));
  TriggerBox("Zone", Vector3(3, 0, 0), Vector3(0.5f, 0.5f, 0.5f));
  PhysicsStep();
  cart->transform()->SetPosition(Vector3(3, 0, 0));
  GameObject* part = GameObject::Create("Part", cart->transform());
  // The part ends up at (3, 2, 0) with radius 0.2, clear of the zone and of the query below, so it
  // adds no events or hits.
  part->transform()->SetLocalPosition(Vector3(0, 2, 0));
  part->AddComponent<SphereCollider>()->SetRadius(0.2f);
  PhysicsStep(2);
  std::array<Ref<Collider>, 4> hits;
  // Triggers are ignored here, which leaves out the zone at the same place; the one hit has to be
  // the cart's own sphere.
  ASSERT_EQ(Physics::OverlapSphereNonAlloc(Vector3(3, 0, 0), 0.1f, hits, 1, QueryTriggerInteraction::Ignore), 1);
  EXPECT_EQ(hits[0]->gameObject(), cart);
  // One enter and one stay for two steps: rebuilding the body for its new part neither drops the
  // pair nor starts it again.
  EXPECT_EQ(log, (std::vector<std::string>{"enter Zone Cart", "stay Zone Cart"}));
}

TEST_F(PhysicsTest, ACallbackThrowingAnyValueIsLoggedAndTheOthersStillHearIt) {
  LogCapture capture;
  // Trigger: the zone's first component throws; its recorder and the player's still hear the enter.
  GameObject* zone = GameObject::Create("Zone");
  // Added before the recorder, so the throw comes before the zone's own recorder has been told.
  zone->AddComponent<EnterThrower>();
  auto* box = zone->AddComponent<BoxCollider>();
  box->SetSize(Vector3(2, 2, 2));
  box->SetIsTrigger(true);
  zone->AddComponent<TriggerRecorder>(&log);
  Mover("Player", Vector3(0, 0, 0))->AddComponent<TriggerRecorder>(&log);
  PhysicsStep();
  EXPECT_EQ(log, (std::vector<std::string>{"enter Zone Player", "enter Player Zone"}));
  // One throw gives one log entry, although three callbacks ran for this enter.
  EXPECT_EQ(capture.Count(LogLevel::Error, "Unhandled exception: an exception of an unknown type"), 1);
  log.clear();
  PhysicsStep();
  // EnterThrower overrides the enter callbacks alone, so the stay goes through without a throw.
  EXPECT_EQ(log, (std::vector<std::string>{"stay Zone Player", "stay Player Zone"}));
  log.clear();
  DestroyImmediate(zone);
  DestroyImmediate(GameObject::Find("Player"));

  // Collision: the ground's first component throws; the crate still hears the landing.
  capture.Clear();
  // The box is 1 high and centred at -0.5, so its top is at y = 0.
  GameObject* ground = GameObject::Create("Ground");
  ground->transform()->SetPosition(Vector3(0, -0.5f, 0));
  ground->AddComponent<EnterThrower>();
  ground->AddComponent<BoxCollider>()->SetSize(Vector3(10, 1, 10));
  ground->AddComponent<CollisionRecorder>(&log);
  GameObject* crate = GameObject::Create("Crate");
  crate->transform()->SetPosition(Vector3(0, 1, 0));
  crate->AddComponent<BoxCollider>();
  crate->AddComponent<Rigidbody>();
  crate->AddComponent<CollisionRecorder>(&log);
  // One second is plenty: the crate falls half a metre, which takes about a third of a second, and
  // then lies still without a second hit.
  PhysicsStep(50);
  EXPECT_EQ(log, (std::vector<std::string>{"hit Ground Crate body", "hit Crate Ground static"}));
  EXPECT_EQ(capture.Count(LogLevel::Error, "Unhandled exception: an exception of an unknown type"), 1);
}

TEST_F(PhysicsTest, DynamicBodyRestsOnTheGroundUnlessTheLayersIgnoreEachOther) {
  GameObject* ground = GameObject::Create("Ground");
  ground->transform()->SetPosition(Vector3(0, -0.5f, 0));
  ground->AddComponent<BoxCollider>()->SetSize(Vector3(10, 1, 10));
  GameObject* crate = GameObject::Create("Crate");
  crate->SetLayer(6);
  crate->transform()->SetPosition(Vector3(0, 2, 0));
  auto* box = crate->AddComponent<BoxCollider>();
  crate->AddComponent<Rigidbody>();
  PhysicsStep(100);
  // The top of the ground is at 0 and the crate is 1 high, so its centre rests at 0.5.
  EXPECT_NEAR(crate->transform()->Position().y, 0.5f, 0.05f);

  // The recorders come after the first landing, so the log starts with the parting caused by the
  // lift.
  ground->AddComponent<CollisionRecorder>(&log);
  crate->AddComponent<CollisionRecorder>(&log);
  crate->transform()->SetPosition(Vector3(0, 1, 0));  // lifted: the contact ends, then it lands again
  PhysicsStep(50);
  EXPECT_EQ(log, (std::vector<std::string>{"part Ground Crate body", "part Crate Ground static",
                                           "hit Ground Crate body", "hit Crate Ground static"}));
  log.clear();

  box->SetSize(Vector3(2, 2, 2));  // the body takes its grown shape and stands taller
  PhysicsStep(50);
  // The box is now 2 high, so its resting centre rises from 0.5 to 1. The step has to push the
  // body up out of the ground, hence the second allowed for it.
  EXPECT_NEAR(crate->transform()->Position().y, 1.f, 0.05f);

  Physics::IgnoreLayerCollision(0, 6);  // applies to the resting pair too
  // Half a second of free fall is about 1.2 down from y = 1, enough to bring the centre below 0.
  PhysicsStep(25);
  EXPECT_LT(crate->transform()->Position().y, 0.f);
}

TEST_F(PhysicsTest, ColliderJoinsTheBodyItIsMovedUnder) {
  GameObject* rock = Sphere("Rock", Vector3(3, 0, 0));
  GameObject* cart = Mover("Cart", Vector3(0, 0, 0));
  auto* rockCollider = rock->GetComponent<Collider>();
  // Read before any step: a collider on no body and under no body has no owner.
  EXPECT_EQ(rockCollider->attachedRigidbody(), nullptr);
  rock->transform()->SetParent(cart->transform());
  PhysicsStep();
  EXPECT_EQ(rockCollider->attachedRigidbody(), cart->GetComponent<Rigidbody>());
  rock->transform()->SetParent(nullptr);
  PhysicsStep();
  EXPECT_EQ(rockCollider->attachedRigidbody(), nullptr);
  rock->transform()->SetParent(cart->transform());
  PhysicsStep();
  // The rock still belongs to the cart's body at this point. The sync lets go of it without a
  // step, and the rock is then destroyed before a step could settle it.
  rock->transform()->SetParent(nullptr);
  Physics::SyncTransforms();  // re-associates at once
  DestroyImmediate(rock);     // the shape goes while no body holds it
  PhysicsStep(2);
  // What remains is the cart's own sphere.
  EXPECT_EQ(Engine::Current().System<PhysicsWorld>().ColliderCount(), 1u);
}

TEST_F(PhysicsTest, KinematicBodyTurnedDynamicTakesAnImpulseAndFalls) {
  GameObject* bone = Sphere("Bone", Vector3(0, 10, 0));
  auto* body = bone->AddComponent<Rigidbody>();
  body->SetIsKinematic(true);
  body->SetMass(2);
  PhysicsStep(10);
  EXPECT_NEAR(bone->transform()->Position().y, 10, 1e-5f);  // kinematic: no gravity
  // If this were stored up instead of dropped, it would show below as a velocity of 55 rather than
  // 5.
  body->AddForce(Vector3(0, 0, 100), ForceMode::Impulse);   // ignored while kinematic

  // As a ragdoll does it: switched to dynamic and kicked in the same call.
  body->SetIsKinematic(false);
  body->AddForce(Vector3(0, 0, 10), ForceMode::Impulse);
  // The velocity is right without a step in between, so an impulse acts on the body at once.
  EXPECT_NEAR(body->velocity().z, 5, 1e-4f);  // 10 / mass 2
  PhysicsStep(25);                            // half a second
  const Vector3 p = bone->transform()->Position();
  // 5 units a second for half a second gives 2.5.
  EXPECT_NEAR(p.z, 2.5f, 0.1f);
  EXPECT_LT(p.y, 10 - 0.9f);  // about g t^2 / 2 = 1.2 down
  EXPECT_GT(p.y, 10 - 1.5f);
}

TEST_F(PhysicsTest, KinematicBodyFollowsMovePositionAndPushesATriggerPair) {
  GameObject* stake = Sphere("Stake", Vector3(0, 0, 0), 0.2f);
  auto* body = stake->AddComponent<Rigidbody>();
  body->SetIsKinematic(true);
  body->SetInterpolation(RigidbodyInterpolation::Interpolate);
  // The wall covers z from 2.75 to 3.25. The stake, radius 0.2, moves in steps of 0.5: at 2.5 it
  // ends at 2.7 and misses, at 3 it is inside, at 3.5 it starts at 3.3 and is out. One step inside
  // must be enough for both enter and exit.
  TriggerBox("Wall", Vector3(0, 0, 3), Vector3(2, 2, 0.5f));
  for (int i = 0; i < 10; ++i) {
    // The target is built on body->position(), so each step has to bring the body to its last
    // target; ten moves of 0.5 end at 5.
    body->MovePosition(body->position() + Vector3(0, 0, 0.5f));
    PhysicsStep();
  }
  EXPECT_NEAR(stake->transform()->Position().z, 5, 1e-4f);
  EXPECT_EQ(log.front(), "enter Wall Stake");
  EXPECT_EQ(log.back(), "exit Wall Stake");
}

TEST_F(PhysicsTest, FixedJointCarriesItsBodyAndGoesWhenTheBodyIsDestroyed) {
  GameObject* stake = Sphere("Stake", Vector3(0, 0, 0), 0.2f);
  auto* stakeBody = stake->AddComponent<Rigidbody>();
  stakeBody->SetIsKinematic(true);
  // The joint exists before it has anything to hold; the constraint counted below comes about once
  // a body is connected and a step has run.
  auto* joint = stake->AddComponent<FixedJoint>();
  GameObject* bone = Sphere("Bone", Vector3(0, 0, 1), 0.2f);
  bone->SetLayer(6);
  // The two spheres cannot push each other with their layers ignored, so the joint alone carries
  // the bone.
  Physics::IgnoreLayerCollision(0, 6);
  auto* boneBody = bone->AddComponent<Rigidbody>();
  joint->SetConnectedBody(boneBody);
  PhysicsStep();
  EXPECT_EQ(Engine::Current().System<PhysicsWorld>().ConstraintCount(), 1u);

  for (int i = 0; i < 50; ++i) {
    stakeBody->MovePosition(stakeBody->position() + Vector3(0.1f, 0, 0));
    PhysicsStep();
  }
  const Vector3 carried = bone->transform()->Position();
  EXPECT_NEAR(carried.x, 5, 0.2f);  // the bone rides along instead of falling away
  // Without the joint, one second of gravity would have dropped the bone by almost 5.
  EXPECT_NEAR(carried.y, 0, 0.2f);
  EXPECT_NEAR(carried.z, 1, 0.2f);

  Destroy(bone);
  // Destroy takes effect at the end of the frame, so the joint is checked after a step; the body
  // pointer then reads null and the constraint is gone.
  Step(kStep);
  EXPECT_EQ(joint->connectedBody(), nullptr);
  EXPECT_EQ(Engine::Current().System<PhysicsWorld>().ConstraintCount(), 0u);
  PhysicsStep(3);  // the joint left behind holds nothing and steps safely
}

TEST_F(PhysicsTest, CharacterJointsHoldARagdollTogetherUntilABoneGoes) {
  GameObject* hips = GameObject::Create("Hips");
  hips->transform()->SetPosition(Vector3(0, 5, 0));
  hips->AddComponent<CapsuleCollider>()->SetHeight(1);
  auto* hipsBody = hips->AddComponent<Rigidbody>();
  hipsBody->SetIsKinematic(true);
  GameObject* leg = GameObject::Create("Leg", hips->transform());
  leg->SetLayer(6);
  Physics::IgnoreLayerCollision(0, 6);
  // A local offset of -1 below hips at y = 5 puts the leg at y = 4, the place it must hold later.
  leg->transform()->SetLocalPosition(Vector3(0, -1, 0));
  leg->AddComponent<CapsuleCollider>()->SetHeight(1);
  auto* legBody = leg->AddComponent<Rigidbody>();
  legBody->SetIsKinematic(true);
  auto* knee = leg->AddComponent<CharacterJoint>();
  // Half a unit above the leg's centre is y = 4.5, midway between the two bones.
  knee->SetAnchor(Vector3(0, 0.5f, 0));
  knee->SetConnectedBody(hipsBody);
  PhysicsStep();
  // The joint counts as a constraint even while both of its bodies are kinematic.
  EXPECT_EQ(Engine::Current().System<PhysicsWorld>().ConstraintCount(), 1u);

  legBody->SetIsKinematic(false);  // the leg hangs from the kinematic hips
  PhysicsStep(50);
  // Hanging straight down at rest, the leg should stay where it was; falling freely for this
  // second, it would be almost 5 lower.
  EXPECT_NEAR(Math::Distance(leg->transform()->Position(), Vector3(0, 4, 0)), 0, 0.2f);

  DestroyImmediate(hips);  // takes the leg (its child) and the joint with it
  EXPECT_EQ(Engine::Current().System<PhysicsWorld>().ConstraintCount(), 0u);
  PhysicsStep();
}

TEST_F(PhysicsTest, ProjectFileNamesTheLayersAndTheMatrix) {
  PhysicsWorld& world = Engine::Current().System<PhysicsWorld>();
  ASSERT_TRUE(world.LoadProjectSettings(std::filesystem::path(DREEVE_SOURCE_DIR) / "content/project.json"));
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
  // The project file may move Player about, so the test asks for a named layer at 6 or above and
  // no exact index.
  EXPECT_GE(LayerMask::NameToLayer("Player"), 6);
  EXPECT_EQ(LayerMask::NameToLayer("NoSuchLayer"), -1);
  // An unknown name adds no bit, so the mask is that of Default alone, 1 << 0.
  EXPECT_EQ(LayerMask::GetMask({"Default", "NoSuchLayer"}), 1);
}

TEST_F(PhysicsTest, BadProjectFilesNameTheFileAndTheField) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {R"({"layers": [{"index": 40, "name": "X"}]})", "project.json: layers[0].index: expected an integer"},
      {R"({"layers": [{"index": 3, "name": 7}]})", "project.json: layers[0].name: expected a string"},
      {R"({"layers": [{"index": 3, "name": "A", "colour": 1}]})", "project.json: layers[0].colour: unknown field"},
      {R"({"layers": [{"index": 0, "name": "Default"}], "physics": {"ignoreCollisions": [["Default", "Nope"]]}})",
       "project.json: physics.ignoreCollisions[0][1]: no layer is named \"Nope\""},
      {R"({"physics": {"gravity": [0, "down", 0]}})", "project.json: physics.gravity: expected three numbers"},
      {"{ not json", "project.json: not a JSON object"},
  };
  // The process id in the name keeps test runs going on at the same time out of each other's
  // files.
  const auto dir = std::filesystem::temp_directory_path() / ("physics_settings_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  PhysicsWorld& world = Engine::Current().System<PhysicsWorld>();
  for (const Case& c : cases) {
    // The temporary stream closes at the end of this statement, so the text is on disk before it
    // is loaded; opening it again truncates the previous case's file.
    std::ofstream(dir / "project.json") << c.text;
    // A new capture for each case, so the count of one entry covers this load alone.
    LogCapture capture;
    EXPECT_FALSE(world.LoadProjectSettings(dir / "project.json")) << c.text;
    ASSERT_EQ(capture.Entries().size(), 1u) << c.text;
    // Searched for and not compared whole, since the logged text may carry more around the
    // expected part, such as the folder.
    EXPECT_NE(capture.Entries()[0].message.find(c.message), std::string::npos) << capture.Entries()[0].message;
    EXPECT_EQ(world.Settings().NameToLayer("Default"), 0);  // the settings in force are kept
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace dreeve::test
