// Sound containers on the real random source and the fake real clock: which clip each request
// gives, and the cooldown between requests.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/audio/SoundContainer.h"
#include "tests/support/EngineFixture.h"

namespace Audio::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class SoundContainerTest : public dreeve::test::EngineTest {
 protected:
  /// A container made in code with `n` clips (slot `empty` left empty), without a cooldown.
  std::unique_ptr<SoundContainer> Make(int n, bool randomize, int empty = -1) {
    auto container = std::make_unique<SoundContainer>();
    container->randomize = randomize;
    container->delay = 0.f;
    for (int i = 0; i < n; ++i) container->audioClips.emplace_back(i == empty ? nullptr : clips[i].get());
    return container;
  }
  /// The index of the clip a request gives, -1 when it is refused.
  int Pick(SoundContainer& container) {
    dreeve::AudioClip* clip = nullptr;
    if (!container.TryToGetNextSound(clip)) return -1;
    for (std::size_t i = 0; i < clips.size(); ++i)
      if (clips[i].get() == clip) return static_cast<int>(i);
    return -2;
  }
  /// A seed whose first draws of `Random::Range(0, n)` are `draws`: the test then knows what the
  /// random source gives without replacing it.
  static std::uint32_t SeedDrawing(int n, const std::vector<int>& draws) {
    for (std::uint32_t seed = 1; seed < 1000000; ++seed) {
      dreeve::Random::InitState(seed);
      bool all = true;
      for (int d : draws) all = all && dreeve::Random::Range(0, n) == d;
      if (all) return seed;
    }
    ADD_FAILURE() << "no seed draws these";
    return 0;
  }

  void SetUp() override {
    EngineTest::SetUp();
    for (int i = 0; i < 6; ++i) clips.push_back(std::make_unique<dreeve::AudioClip>(0.5f));
  }
  std::vector<std::unique_ptr<dreeve::AudioClip>> clips;
};

TEST_F(SoundContainerTest, SequentialPicksGoRoundInOrder) {
  auto container = Make(3, false);
  std::vector<int> picks;
  for (int i = 0; i < 5; ++i) picks.push_back(Pick(*container));
  EXPECT_THAT(picks, ElementsAre(0, 1, 2, 0, 1));
}

struct RandomCase {
  std::string name;
  int clips;
  std::vector<int> draws;  ///< what the random source gives, in order
  std::vector<int> picks;  ///< what the container gives
};

TEST_F(SoundContainerTest, RandomPicksStepPastTheTwoBeforeThemFromFourClipsOn) {
  const std::vector<RandomCase> cases = {
      {"previous 1 and 2, draw 1: steps 1 -> 2 -> 3", 5, {1, 2, 1}, {1, 2, 3}},
      {"previous 4 and 0, draw 4: steps 4 -> 0 -> 1, wrapping", 5, {4, 0, 4}, {4, 0, 1}},
      {"the oldest pick is forgotten: 1, 2, 3, then 1 again", 5, {1, 2, 3, 1}, {1, 2, 3, 1}},
      {"four clips, draws 0, 0, 0: 0, 1, 2", 4, {0, 0, 0}, {0, 1, 2}},
      {"three clips repeat freely", 3, {2, 2, 2}, {2, 2, 2}},
  };
  for (const RandomCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::uint32_t seed = SeedDrawing(c.clips, c.draws);
    auto container = Make(c.clips, true);
    dreeve::Random::InitState(seed);
    std::vector<int> picks;
    for (std::size_t i = 0; i < c.draws.size(); ++i) picks.push_back(Pick(*container));
    EXPECT_THAT(picks, ElementsAreArray(c.picks));
  }
}

TEST_F(SoundContainerTest, WithFiveClipsAPickIsNeverOneOfTheTwoBeforeIt) {
  dreeve::Random::InitState(7);
  auto container = Make(5, true);
  std::vector<int> picks;
  for (int i = 0; i < 500; ++i) picks.push_back(Pick(*container));
  for (std::size_t i = 2; i < picks.size(); ++i) {
    EXPECT_NE(picks[i], picks[i - 1]) << "at " << i;
    EXPECT_NE(picks[i], picks[i - 2]) << "at " << i;
  }
}

TEST_F(SoundContainerTest, RefusedAndEmptyPicks) {
  auto none = Make(0, true);
  none->delay = 0.1f;
  EXPECT_EQ(Pick(*none), -1);
  EXPECT_FALSE(none->CoolingDown()) << "no clips: no cooldown";

  // An empty slot gives nothing, but the cooldown has started all the same.
  auto holed = Make(2, false, 0);
  holed->delay = 0.1f;
  EXPECT_EQ(Pick(*holed), -1);
  EXPECT_TRUE(holed->CoolingDown());
}

struct CooldownCase {
  std::string name;
  float delay;
  std::vector<double> requests;  ///< real times of the requests, seconds
  std::vector<bool> given;
};

TEST_F(SoundContainerTest, TheCooldownRefusesRequestsUntilItsRealTimeWaitHasEnded) {
  const std::vector<CooldownCase> cases = {
      {"0.1 s: 50 ms later refused, 150 ms after the first given", 0.1f, {0.0, 0.05, 0.15}, {true, false, true}},
      {"0.1 s: the wait ends at the update step 100 ms on", 0.1f, {0.0, 0.075, 0.1, 0.125}, {true, false, true, false}},
      {"no cooldown: every request is given", 0.f, {0.0, 0.0, 0.025, 0.025}, {true, true, true, true}},
      {"0.0004 s is 0 whole milliseconds: one frame", 0.0004f, {0.0, 0.0, 0.025}, {true, false, true}},
  };
  for (const CooldownCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto container = Make(1, false);
    container->delay = c.delay;
    // Game time stands still: the cooldown counts real time only.
    dreeve::Time::SetTimeScale(0.f);
    const double start = realTime;
    std::vector<bool> given;
    for (double at : c.requests) {
      while (realTime - start < at - 1e-9) Step(0.025f);
      given.push_back(Pick(*container) >= 0);
    }
    EXPECT_EQ(given, c.given);
    Step(0.025f, 20);
  }
  dreeve::Time::SetTimeScale(1.f);
}

TEST_F(SoundContainerTest, EachReadOfVolumeAndPitchDrawsAnewWithinItsRange) {
  auto container = Make(1, false);
  container->volumeMin = 0.8f;
  container->volumeMax = 1.f;
  container->pitchMin = 0.5f;
  container->pitchMax = 1.5f;
  std::vector<float> volumes;
  for (int i = 0; i < 200; ++i) {
    const float v = container->Volume(), p = container->Pitch();
    EXPECT_GE(v, 0.8f);
    EXPECT_LE(v, 1.f);
    EXPECT_GE(p, 0.5f);
    EXPECT_LE(p, 1.5f);
    volumes.push_back(v);
  }
  std::sort(volumes.begin(), volumes.end());
  EXPECT_GT(std::unique(volumes.begin(), volumes.end()) - volumes.begin(), 150);
}

TEST_F(SoundContainerTest, ACooldownThatEndsAfterItsContainerIsGoneTouchesNothing) {
  auto container = Make(1, false);
  container->delay = 0.1f;
  EXPECT_EQ(Pick(*container), 0);
  container.reset();  // the wait is still pending
  Step(0.05f, 4);     // it ends here, after its container: the sanitizers watch it
  SUCCEED();
}

}  // namespace
}  // namespace Audio::test
