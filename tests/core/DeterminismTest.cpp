#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

namespace dreeve::test {
namespace {

// Wanders at random, now and then spawns a wanderer or dies: enough churn to show that the
// frame order and the random source make a run repeatable.
class Wanderer : public Component {
 protected:
  void Update() override {
    const Vector2 step = Random::insideUnitCircle() * Time::deltaTime();
    transform()->Translate({step.x, 0, step.y});
    const int roll = Random::Range(0, 100);
    if (roll == 0) GameObject::Create("W")->AddComponent<Wanderer>();
    if (roll == 1) Destroy(gameObject());
  }
};

std::string RunOnce(std::uint32_t seed) {
  Random::InitState(seed);
  Engine engine;
  for (int i = 0; i < 20; ++i) GameObject::Create("W")->AddComponent<Wanderer>();
  for (int f = 0; f < 300; ++f) engine.Tick(1.f / 60.f);
  std::string state;
  for (GameObject* go : engine.ActiveScene().RootObjects()) state += Math::ToString(go->transform()->Position());
  return state;
}

TEST(DeterminismTest, TwoRunsWithTheSameSeedEndInTheSameState) {
  Log::SetConsoleEnabled(false);
  const std::string a = RunOnce(99);
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, RunOnce(99));
  EXPECT_NE(a, RunOnce(100));
}

}  // namespace
}  // namespace dreeve::test
