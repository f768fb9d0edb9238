#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/content/ContentCatalog.h"
#include "engine/content/ContentError.h"
#include "engine/core/GameObject.h"
#include "game/player/CommonHealthBehaviour.h"
#include "game/player/CommonHealthBehaviourComponent.h"
#include "game/player/RegenHealthBehaviour.h"
#include "tests/support/EngineFixture.h"

namespace PlayerTest {
namespace {

using Player::CommonHealthBehaviour;
using Player::IHealthBehaviour;
using Player::RegenHealthBehaviour;

/// Records every event of a model as text, in the order raised.
class HealthRecorder {
 public:
  explicit HealthRecorder(IHealthBehaviour& health) {
    subscriptions.push_back(health.OnHealthChanged().Subscribe(
        [this](int delta) { events.push_back("changed " + std::to_string(delta)); }));
    subscriptions.push_back(health.OnHealthOver().Subscribe([this] { events.push_back("over"); }));
    subscriptions.push_back(health.OnHealthReseted().Subscribe([this] { events.push_back("reset"); }));
  }
  std::vector<std::string> events;

 private:
  std::vector<dreeve::Subscription> subscriptions;
};

/// Brings a model of maximum `maxHp` to `hp` hit points.
void SetHp(CommonHealthBehaviour& health, int hp) {
  health.ReinitHp();
  health.Damage(health.MaxHp() - hp);
}

struct ChangeCase {
  const char* name;
  int startHp;
  bool damage;  // else heal
  int value;
  int expectedReturn;
  int expectedHp;
  std::vector<std::string> expectedEvents;
};

TEST(CommonHealthBehaviourTest, ChangesClampRaiseAndReturnWhatReallyChanged) {
  const int big = std::numeric_limits<int>::max();
  const int small = std::numeric_limits<int>::min();
  const std::vector<ChangeCase> cases = {
      {"damage past zero", 3, true, 5, 3, 0, {"changed -3", "over"}},
      {"damage zero", 7, true, 0, 0, 7, {}},
      {"damage at zero", 0, true, 4, 0, 0, {}},
      {"plain damage", 10, true, 4, 4, 6, {"changed -4"}},
      {"negative damage heals", 5, true, -3, -3, 8, {"changed 3"}},
      {"heal to the maximum", 8, false, 5, 2, 10, {"changed 2"}},
      {"heal at the maximum", 10, false, 5, 0, 10, {}},
      {"heal revives from zero", 0, false, 4, 4, 4, {"changed 4"}},
      // Extreme values neither overflow nor wrap.
      {"largest damage", 6, true, big, 6, 0, {"changed -6", "over"}},
      {"smallest damage", 6, true, small, -4, 10, {"changed 4"}},
      {"largest heal", 6, false, big, 4, 10, {"changed 4"}},
      {"smallest heal", 6, false, small, -6, 0, {"changed -6", "over"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CommonHealthBehaviour health(10);
    SetHp(health, c.startHp);
    HealthRecorder recorder(health);
    const int result = c.damage ? health.Damage(c.value) : health.Heal(c.value);
    EXPECT_EQ(result, c.expectedReturn);
    EXPECT_EQ(health.CurrentHp(), c.expectedHp);
    EXPECT_EQ(recorder.events, c.expectedEvents);
  }
}

TEST(CommonHealthBehaviourTest, StartsEmptyAndRefillRaisesOnlyTheReset) {
  CommonHealthBehaviour health(40);
  EXPECT_EQ(health.CurrentHp(), 0);
  EXPECT_EQ(health.MaxHp(), 40);
  EXPECT_EQ(health.CurrentPercent(), 0.0f);
  HealthRecorder recorder(health);
  health.ReinitHp();
  health.ReinitHp();  // already full: the reset is raised all the same
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"reset", "reset"}));
  health.Damage(10);
  EXPECT_FLOAT_EQ(health.CurrentPercent(), 0.75f);

  // The maximum alone moves: no clamping, no event.
  health.SetMaxHp(20);
  EXPECT_EQ(health.CurrentHp(), 30);
  EXPECT_EQ(recorder.events.size(), 3u);
}

TEST(CommonHealthBehaviourTest, AModelWithoutHitPointsReadsZeroPercentNeverNaN) {
  for (int maxHp : {0, -5}) {
    SCOPED_TRACE(maxHp);
    CommonHealthBehaviour health(maxHp);
    health.ReinitHp();
    EXPECT_EQ(health.CurrentHp(), 0);
    EXPECT_EQ(health.CurrentPercent(), 0.0f);
  }
  // A maximum taken away from a model with hit points left: nothing to be a share of.
  CommonHealthBehaviour health(10);
  health.ReinitHp();
  health.SetMaxHp(0);
  EXPECT_EQ(health.CurrentPercent(), 0.0f);
}

TEST(CommonHealthBehaviourTest, FallToZeroIsJudgedAfterTheChangeListenersRan) {
  CommonHealthBehaviour health(10);
  health.ReinitHp();
  HealthRecorder recorder(health);
  // A change listener that refills at once: the model is no longer at 0, so no fall is raised.
  auto rescue = health.OnHealthChanged().Subscribe([&](int) {
    if (health.CurrentHp() == 0) health.ReinitHp();
  });
  EXPECT_EQ(health.Damage(10), 10);
  EXPECT_EQ(health.CurrentHp(), 10);
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"changed -10", "reset"}));

  // Without it, one fall, and a dead model stays dead and quiet.
  rescue.Reset();
  recorder.events.clear();
  health.Damage(10);
  health.Damage(10);
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"changed -10", "over"}));
}

/// Ticks `frames` frames of `dt` and returns the hit points after each.
std::vector<int> Tick(RegenHealthBehaviour& health, float dt, int frames) {
  std::vector<int> hp;
  for (int i = 0; i < frames; ++i) {
    health.OnUpdate(dt);
    hp.push_back(health.CurrentHp());
  }
  return hp;
}

TEST(RegenHealthBehaviourTest, AfterTheCooldownHealsAShareAtEachIntervalUntilFull) {
  RegenHealthBehaviour health(100, 0.05f, 3.0f, 0.5f);
  health.ReinitHp();
  EXPECT_EQ(health.Damage(40), 40);
  EXPECT_FLOAT_EQ(health.RemainingCooldown(), 3.0f);

  // 0.5 s frames: six frames run the cooldown down, then one step every other frame (the
  // interval runs down in one frame, the step comes in the next).
  EXPECT_EQ(Tick(health, 0.5f, 6), std::vector<int>(6, 60));
  EXPECT_EQ(Tick(health, 0.5f, 4), (std::vector<int>{65, 65, 70, 70}));

  // A second hit restarts the cooldown but leaves the remaining interval.
  EXPECT_EQ(Tick(health, 0.5f, 1), (std::vector<int>{75}));
  health.OnUpdate(0.25f);  // the interval: 0.5 -> 0.25
  health.Damage(15);
  EXPECT_FLOAT_EQ(health.RemainingCooldown(), 3.0f);
  EXPECT_FLOAT_EQ(health.RemainingInterval(), 0.25f);
  EXPECT_EQ(Tick(health, 0.5f, 6), std::vector<int>(6, 60));
  EXPECT_EQ(Tick(health, 0.5f, 2), (std::vector<int>{60, 65}));  // the rest of the interval, then a step

  // Up to full, then the timers stand still.
  for (int i = 0; i < 40; ++i) health.OnUpdate(0.5f);
  EXPECT_EQ(health.CurrentHp(), 100);
  const float interval = health.RemainingInterval();
  health.OnUpdate(0.5f);
  EXPECT_EQ(health.RemainingInterval(), interval);
}

TEST(RegenHealthBehaviourTest, FirstStepComesAtOnceWithoutACooldownAndNeverRevives) {
  RegenHealthBehaviour health(100, 0.05f, 0.0f, 0.5f);
  health.ReinitHp();
  health.Damage(20);
  EXPECT_EQ(Tick(health, 0.125f, 1), (std::vector<int>{85}));

  // A killing hit does not start the cooldown, and at 0 nothing regenerates.
  RegenHealthBehaviour dying(100, 0.05f, 3.0f, 0.5f);
  dying.ReinitHp();
  HealthRecorder recorder(dying);
  dying.Damage(100);
  EXPECT_EQ(dying.RemainingCooldown(), 0.0f);
  EXPECT_EQ(Tick(dying, 0.5f, 10), std::vector<int>(10, 0));
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"changed -100", "over"}));
}

TEST(RegenHealthBehaviourTest, AShareBelowOneHitPointHealsNothingButRestartsTheInterval) {
  RegenHealthBehaviour health(100, 0.005f, 0.0f, 0.5f);
  health.ReinitHp();
  health.Damage(50);
  HealthRecorder recorder(health);
  health.OnUpdate(0.125f);
  EXPECT_EQ(health.CurrentHp(), 50);
  EXPECT_FLOAT_EQ(health.RemainingInterval(), 0.5f);
  EXPECT_TRUE(recorder.events.empty());
}

/// The component on a real template loaded through the catalog.
class HealthComponentTest : public dreeve::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    folder = std::filesystem::temp_directory_path() / ("dreeve_health_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    Write("catalog.json", R"({"entries": [
        {"key": "Target", "kind": "template", "file": "Target.json"},
        {"key": "Default", "kind": "template", "file": "Default.json"},
        {"key": "Broken", "kind": "template", "file": "Broken.json"}]})");
    Write("Target.json",
          R"({"name": "Target", "components": [{"type": "CommonHealthBehaviourComponent", "MaxHp": 250}]})");
    Write("Default.json", R"({"name": "Default", "components": [{"type": "CommonHealthBehaviourComponent"}]})");
    Write("Broken.json",
          R"({"name": "Broken", "components": [{"type": "CommonHealthBehaviourComponent", "MaxHp": -5}]})");
    dreeve::ContentCatalog::Current().Open(folder);
  }
  void TearDown() override {
    EngineTest::TearDown();
    std::filesystem::remove_all(folder);
  }
  void Write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }

  std::filesystem::path folder;
};

TEST_F(HealthComponentTest, MakesAnEmptyModelOfTheAuthoredMaximumWhenCreated) {
  for (const auto& [key, maxHp] : {std::pair{"Target", 250}, std::pair{"Default", 100}}) {
    SCOPED_TRACE(key);
    dreeve::GameObject* object = dreeve::ContentCatalog::Current().Instantiate(key);
    auto* component = object->GetComponent<Player::CommonHealthBehaviourComponent>();
    ASSERT_NE(component, nullptr);
    const auto& health = component->HealthBehaviour();
    ASSERT_NE(health, nullptr);
    EXPECT_EQ(health->MaxHp(), maxHp);
    EXPECT_EQ(health->CurrentHp(), 0);
    EXPECT_EQ(health->CurrentPercent(), 0.0f);
    health->ReinitHp();
    EXPECT_EQ(health->CurrentHp(), maxHp);
  }
}

TEST_F(HealthComponentTest, ANegativeMaximumIsAContentErrorNamingTheField) {
  try {
    dreeve::ContentCatalog::Current().Instantiate("Broken");
    FAIL() << "no error";
  } catch (const dreeve::ContentError& error) {
    EXPECT_EQ(error.File(), "Broken.json");
    EXPECT_NE(error.Path().find("MaxHp"), std::string::npos) << error.Path();
  }
}

}  // namespace
}  // namespace PlayerTest
