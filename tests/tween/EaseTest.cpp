/*
 * Checks the easing curves as pure functions of a share of time, with no engine or frames: a sweep
 * holds the whole list of eases to the rules they share, then single points of chosen curves are
 * pinned to computed values.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

namespace dreeve {
namespace {

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
  for (Ease e : Easing::kAll) {
    SCOPED_TRACE(std::string(Easing::Name(e)));
    EXPECT_NEAR(Easing::Evaluate(e, 0.f), 0.f, 1e-6f);
    EXPECT_NEAR(Easing::Evaluate(e, 1.f), 1.f, 1e-6f);
    // Outside the range the share is clamped.
    EXPECT_NEAR(Easing::Evaluate(e, -1.f), 0.f, 1e-6f);
    EXPECT_NEAR(Easing::Evaluate(e, 2.f), 1.f, 1e-6f);
    // Near the ends the curve joins them without a jump.
    EXPECT_NEAR(Easing::Evaluate(e, 1e-4f), 0.f, 0.02f);
    EXPECT_NEAR(Easing::Evaluate(e, 1 - 1e-4f), 1.f, 0.02f);
    // The name must lead back to the same ease, so two eases sharing a name would fail.
    EXPECT_EQ(Easing::FromName(Easing::Name(e)), e);
  }
  // An unknown name gives an empty optional, not a fallback ease.
  EXPECT_FALSE(Easing::FromName("OutQuadratic").has_value());
}

TEST(EaseTest, MidpointsOfTheCommonEases) {
  struct Case {
    Ease ease;
    float t, expected;
  };
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.25f},       {Ease::InQuad, 0.5f, 0.25f},   {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InCubic, 0.5f, 0.125f}, {Ease::OutCirc, 0.5f, 0.8660254f},
      {Ease::InCirc, 0.5f, 0.1339746f},   {Ease::InOutSine, 0.5f, 0.5f}, {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InOutExpo, 0.5f, 0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(Easing::Name(c.ease)));
    EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5f);
  }
  // OutQuad(0.5) is 0.75, so 2 + (4 - 2) * 0.75 = 3.5.
  EXPECT_FLOAT_EQ(Easing::EasedValue(2.f, 4.f, 0.5f, Ease::OutQuad), 3.5f);
}

}  // namespace
}  // namespace dreeve
