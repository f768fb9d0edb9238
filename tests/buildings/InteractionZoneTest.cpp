// Interaction zones on real physics steps: a body standing still in the zone's trigger fires it
// after the cooldown, then faster the longer it stands; movement, a second body and leaving reset
// it; bad acceleration settings are refused when the content loads.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/core/Log.h"
#include "tests/buildings/BuildingsTestSupport.h"

namespace Buildings::test {
namespace {

class InteractionZoneTest : public BuildingsTest {
 protected:
  /// Counts one zone's firings.
  struct Probe {
    void Watch(InteractionZone* watched) {
      zone = watched;
      token = zone->onInteract.AddListener([this](dreeve::GameObject*) { ++firings; });
    }
    InteractionZone* zone = nullptr;
    int firings = 0;
    dreeve::Subscription token;
  };

  /// Every physics step from now on: the standing time and the acceleration after it, and
  /// whether the zone fired in it.
  struct StepRecord {
    float standing = 0;
    float acceleration = 0;
    bool fired = false;
  };

  void Watch(InteractionZone* zone) {
    watched = zone;
    fired = zone->onInteract.AddListener([this](dreeve::GameObject* other) {
      ++firings;
      firedBy = other;
      firedThisStep = true;
    });
    ended = zone->OnInteractEnd.AddListener([this](dreeve::GameObject* other) { endedBy.push_back(other); });
  }
  void Record(int steps) {
    for (int i = 0; i < steps; ++i) {
      firedThisStep = false;
      Steps(1);
      records.push_back({watched->StandingTime(), watched->CurrentAcceleration(), firedThisStep});
    }
  }
  /// The steps between consecutive firings among the records from `from` on.
  std::vector<int> Intervals(std::size_t from = 0) const {
    std::vector<int> out;
    int last = -1;
    for (std::size_t i = from; i < records.size(); ++i) {
      if (!records[i].fired) continue;
      if (last >= 0) out.push_back(static_cast<int>(i) - last);
      last = static_cast<int>(i);
    }
    return out;
  }

  InteractionZone* watched = nullptr;
  std::vector<StepRecord> records;
  int firings = 0;
  bool firedThisStep = false;
  dreeve::GameObject* firedBy = nullptr;
  std::vector<dreeve::GameObject*> endedBy;
  dreeve::Subscription fired, ended;
};

const dreeve::Vector3 kZoneAt(5, 0, 0);

// The first firing comes in the step in which the standing time reaches 0.5 s (the first stay
// compares with the zero position and counts as a move), then one every 0.1 s at acceleration 1;
// the acceleration steps up by 0.25 per second of standing after the cooldown, a half rounding to
// the even neighbour, and holds at 2, where firings come every 0.05 s on average.
TEST_F(InteractionZoneTest, StandingStillFiresAfterTheCooldownThenFasterTheLongerItStands) {
  Open();
  InteractionZone* zone = MakeZone(kZoneAt);
  Watch(zone);
  dreeve::GameObject* body = MakeBody(kZoneAt);
  Record(6 * 50);  // six seconds

  std::size_t first = 0;
  while (first < records.size() && !records[first].fired) ++first;
  ASSERT_LT(first, records.size()) << "the zone never fired";
  EXPECT_NEAR(records[first].standing, 0.5f, 1e-4f);
  EXPECT_EQ(firedBy, body);
  for (std::size_t i = 0; i < first; ++i) ASSERT_LT(records[i].standing, 0.5f - 1e-4f) << "step " << i;

  // The acceleration by standing time, away from the steps where it changes.
  struct Expected {
    float standing, acceleration;
  };
  for (const Expected& e : {Expected{0.7f, 1.f}, Expected{1.4f, 1.25f}, Expected{1.9f, 1.25f}, Expected{2.5f, 1.5f},
                            Expected{3.0f, 1.5f}, Expected{3.5f, 1.75f}, Expected{4.3f, 2.f}, Expected{5.9f, 2.f}}) {
    const StepRecord* at = nullptr;
    for (const StepRecord& r : records)
      if (std::abs(r.standing - e.standing) < 0.011f) at = &r;
    ASSERT_NE(at, nullptr) << e.standing;
    EXPECT_FLOAT_EQ(at->acceleration, e.acceleration) << "standing " << at->standing;
  }

  // Every 5 steps (0.1 s) while the acceleration is 1 (up to 1 s of standing).
  std::size_t lastSlow = first;
  while (lastSlow < records.size() && records[lastSlow].standing <= 0.99f) ++lastSlow;
  std::vector<int> slow;
  for (int gap : Intervals(first)) {
    if (static_cast<std::size_t>(static_cast<int>(first) + gap) > lastSlow) break;
    slow.push_back(gap);
    first += static_cast<std::size_t>(gap);
  }
  EXPECT_THAT(slow, ::testing::Each(5));
  EXPECT_GE(slow.size(), 4u);

  // From 4 s on: 2 or 3 steps apart, 2.5 on average (the remainder carries over).
  std::size_t fast = 0;
  while (records[fast].standing < 4.05f) ++fast;
  const std::vector<int> gaps = Intervals(fast);
  ASSERT_GE(gaps.size(), 30u);
  EXPECT_THAT(gaps, ::testing::Each(::testing::AnyOf(2, 3)));
  int sum = 0;
  for (std::size_t i = 0; i < 30; ++i) sum += gaps[i];
  EXPECT_NEAR(sum / 30.0, 2.5, 0.05);
}

// A move of 1e-5 or more in one step starts the wait (and the acceleration) again; less is
// standing still. One zone per case, far apart; the bodies move up from y = 0, where a single
// precision coordinate holds the move exactly.
TEST_F(InteractionZoneTest, AMoveOfTheToleranceOrMoreStartsTheWaitAgain) {
  struct Case {
    float move;
    bool restarts;
  };
  const Case cases[] = {{5e-6f, false}, {1e-5f, true}, {0.3f, true}};
  Open();
  std::vector<Probe> probes(std::size(cases));
  std::vector<dreeve::GameObject*> bodies;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const dreeve::Vector3 at(5 + 10 * static_cast<float>(i), 0, 0);
    probes[i].Watch(MakeZone(at));
    bodies.push_back(MakeBody(at));
  }
  Steps(3 * 50);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    ASSERT_FLOAT_EQ(probes[i].zone->CurrentAcceleration(), 1.5f);
    bodies[i]->transform()->SetPosition(bodies[i]->transform()->Position() + dreeve::Vector3(0, cases[i].move, 0));
    probes[i].firings = 0;
  }
  Steps(24);  // just under the cooldown
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].move);
    if (cases[i].restarts) {
      EXPECT_EQ(probes[i].firings, 0) << "fired before standing 0.5 s again";
      EXPECT_FLOAT_EQ(probes[i].zone->CurrentAcceleration(), 1.f);
    } else {
      EXPECT_GE(probes[i].firings, 6);
      EXPECT_GE(probes[i].zone->CurrentAcceleration(), 1.5f);
    }
  }
  Steps(2);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    if (cases[i].restarts) {
      EXPECT_EQ(probes[i].firings, 1) << cases[i].move;
    }
  }
}

// Leaving raises the end event with the leaving body, even when the zone never fired; a zone that
// is not repeatable fires once per visit, and once more after leaving and coming back.
TEST_F(InteractionZoneTest, LeavingEndsTheVisitAndANonRepeatableZoneFiresOncePerVisit) {
  Open();
  InteractionZone* zone = MakeZone(kZoneAt);
  zone->repeatable = false;
  Watch(zone);
  dreeve::GameObject* body = MakeBody(kZoneAt);
  StepSeconds(0.3f);
  body->transform()->SetPosition(dreeve::Vector3(20, 0, 0));
  Steps(2);
  EXPECT_EQ(firings, 0);
  EXPECT_THAT(endedBy, ::testing::ElementsAre(body));

  for (int visit = 1; visit <= 2; ++visit) {
    body->transform()->SetPosition(kZoneAt);
    StepSeconds(3);
    EXPECT_EQ(firings, visit) << "visit " << visit;
    EXPECT_TRUE(zone->HasFiredThisVisit());
    body->transform()->SetPosition(dreeve::Vector3(20, 0, 0));
    Steps(2);
    EXPECT_FALSE(zone->HasFiredThisVisit());
  }
  EXPECT_EQ(endedBy.size(), 3u);
}

// The zone keeps one standing timer and one remembered position for every body: two bodies that
// stand still at different places look like one that moves, so it never fires. The level's layers
// keep enemies away from zone triggers, so an enemy beside the player does not stop the paying.
TEST_F(InteractionZoneTest, ASecondBodyInTheZoneStopsItUnlessItsLayerCannotReachTriggers) {
  struct Case {
    const char* layer;
    bool fires;
  };
  const Case cases[] = {{"Player", false}, {"Default", false}, {"Enemy", true}};
  Open();
  std::vector<Probe> probes(std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const dreeve::Vector3 at(5 + 10 * static_cast<float>(i), 0, 0);
    probes[i].Watch(MakeZone(at));
    MakeBody(at);
    MakeBody(at + dreeve::Vector3(0.8f, 0, 0.5f), cases[i].layer);
  }
  StepSeconds(3);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].layer);
    if (cases[i].fires) {
      EXPECT_GE(probes[i].firings, 10);
    } else {
      EXPECT_EQ(probes[i].firings, 0);
    }
  }
}

// The acceleration step divides the standing time and the cap bounds it: a step of 0 or less and
// a negative cap are refused with the file and the field; 0 as the cap is a zone that never speeds up.
TEST_F(InteractionZoneTest, BadAccelerationSettingsAreContentErrorsNamingTheField) {
  struct Case {
    const char* fields;
    const char* error;  // empty: loads
  };
  const Case cases[] = {
      {R"("accelerationFrequency": 0)", "Zone_0.json: components[0](InteractionZone).accelerationFrequency"},
      {R"("accelerationFrequency": -1)", "Zone_1.json: components[0](InteractionZone).accelerationFrequency"},
      {R"("maxInteractionAcceleration": -0.5)",
       "Zone_2.json: components[0](InteractionZone).maxInteractionAcceleration"},
      {R"("maxInteractionAcceleration": 0, "accelerationFrequency": 0.25)", ""},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i)
    Entry("Zone_" + std::to_string(i), "template",
          std::string(R"({"name": "Zone", "components": [{"type": "InteractionZone", )") + cases[i].fields + "}]}");
  Open();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].fields);
    const std::string key = "Zone_" + std::to_string(i);
    if (*cases[i].error == '\0') {
      dreeve::GameObject* made = Catalog().Instantiate(key);
      ASSERT_NE(made, nullptr);
      auto* zone = made->GetComponent<InteractionZone>();
      EXPECT_FLOAT_EQ(zone->accelerationFrequency, 0.25f);
      EXPECT_FLOAT_EQ(zone->CurrentAcceleration(), 1.f);
      continue;
    }
    try {
      Catalog().Instantiate(key);
      ADD_FAILURE() << "loaded";
    } catch (const dreeve::ContentError& error) {
      EXPECT_THAT(error.what(), ::testing::HasSubstr(cases[i].error));
    }
  }
}

}  // namespace
}  // namespace Buildings::test
