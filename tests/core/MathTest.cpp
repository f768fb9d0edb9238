/*
 * Pins the conventions of the math helpers, with angles in degrees: rotation order, signs of
 * turns, clamping, and results for degenerate input such as a zero vector or an empty range.
 * Rotations are compared by their effect on a vector or by the angle between them where several
 * Euler triples can name the same one. The random tests seed the shared generator first, so their
 * draws can be repeated.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace dreeve::test {
namespace {

// Compares each component on its own, so eps bounds the error per axis, not the distance.
void ExpectVecNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(MathTest, EulerAppliesZThenXThenY) {
  // Z first: (1,0,0) -> (0,1,0); then X 90: (0,1,0) -> (0,0,1); then Y 90: (0,0,1) -> (1,0,0).
  ExpectVecNear(Math::Euler(90, 90, 90) * Vector3(1, 0, 0), {1, 0, 0});
  // Single turns fix the signs: yaw 90 takes forward to right, a positive pitch tips forward down,
  // and a positive roll lifts right to up.
  ExpectVecNear(Math::Euler(0, 90, 0) * Math::Forward(), {1, 0, 0});
  ExpectVecNear(Math::Euler(90, 0, 0) * Math::Forward(), {0, -1, 0});
  ExpectVecNear(Math::Euler(0, 0, 90) * Math::Right(), {0, 1, 0});
}

TEST(MathTest, EulerRoundTripsIntoTheZeroTo360Range) {
  const Vector3 cases[] = {{10, 20, 30}, {-10, -20, -30}, {80, 200, 350}, {0, 359, 0}, {45, 0, 170}, {300, 10, 5}};
  for (const Vector3& c : cases) {
    const Quaternion q = Math::Euler(c);
    const Vector3 back = Math::ToEuler(q);
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.f);
      EXPECT_LT(back[i], 360.f);
    }
    // Same rotation, and the same angles where the pitch lies in (-90, 90).
    EXPECT_LT(Math::Angle(Math::Euler(back), q), 1e-2f) << Math::ToString(c);
    // The pitch is folded to its signed form first, so 300 counts as -60 and passes the bound.
    if (std::fabs(Math::DeltaAngle(0, c.x)) < 89.f) {
      // DeltaAngle compares across the wrap: -10 comes back as 350, and the two differ by 0.
      EXPECT_NEAR(Math::DeltaAngle(back.x, c.x), 0.f, 1e-3f);
      EXPECT_NEAR(Math::DeltaAngle(back.y, c.y), 0.f, 1e-3f);
      EXPECT_NEAR(Math::DeltaAngle(back.z, c.z), 0.f, 1e-3f);
    }
  }
  // Looking straight down locks the gimbal: the rotation still comes back.
  const Quaternion down = Math::Euler(90, 30, 40);
  // At pitch 90 yaw and roll turn about one axis, so 30 and 40 cannot be told apart again; only
  // the rotation is compared.
  EXPECT_LT(Math::Angle(Math::Euler(Math::ToEuler(down)), down), 1e-2f);
}

TEST(MathTest, LookRotationAndYawAgree) {
  const Vector3 dir = Math::Normalized(Vector3(1, 0, 1));
  const Quaternion q = Math::LookRotation(dir);
  ExpectVecNear(q * Math::Forward(), dir);
  EXPECT_NEAR(Math::ToEuler(q).y, 45.f, 1e-3f);
  // A zero direction has no heading and gives exactly the identity.
  EXPECT_EQ(Math::LookRotation(Vector3(0)), Math::Identity());
  // Straight up is parallel to the world's up axis, which then cannot help to fix the roll, yet
  // forward must still land on it.
  ExpectVecNear(Math::LookRotation({0, 1, 0}) * Math::Forward(), {0, 1, 0});
}

TEST(MathTest, AnglesAndInterpolation) {
  // The third argument is the axis that decides the sign: forward to right about +Y is 90, forward
  // to left is -90.
  EXPECT_NEAR(Math::SignedAngle({0, 0, 1}, {1, 0, 0}, {0, 1, 0}), 90.f, 1e-4f);
  EXPECT_NEAR(Math::SignedAngle({0, 0, 1}, {-1, 0, 0}, {0, 1, 0}), -90.f, 1e-4f);
  EXPECT_NEAR(Math::Angle(Vector3(0, 0, 1), Vector3(0, 0, 0)), 0.f, 1e-6f);
  const Quaternion a = Math::Euler(0, 0, 0), b = Math::Euler(0, 90, 0);
  EXPECT_NEAR(Math::ToEuler(Math::Slerp(a, b, 0.5f)).y, 45.f, 1e-3f);
  EXPECT_NEAR(Math::ToEuler(Math::Lerp(a, b, 2.f)).y, 90.f, 1e-3f);  // clamped
  // The shortest way from 350 to 10 degrees passes through 0.
  EXPECT_NEAR(Math::DeltaAngle(0, Math::ToEuler(Math::Slerp(Math::Euler(0, 350, 0), Math::Euler(0, 10, 0), 0.5f)).y),
              0.f, 1e-3f);
  // A step of 3 covers part of a distance of 10 but stops at the target when only 1 is left.
  ExpectVecNear(Math::MoveTowards(Vector3(0), Vector3(10, 0, 0), 3.f), {3, 0, 0});
  ExpectVecNear(Math::MoveTowards(Vector3(0), Vector3(1, 0, 0), 3.f), {1, 0, 0});
  EXPECT_NEAR(Math::Angle(Math::RotateTowards(a, b, 30.f), a), 30.f, 1e-2f);
}

TEST(RandomTest, RangesHaveTheDocumentedEnds) {
  Random::InitState(7);
  bool sawMin = false;
  for (int i = 0; i < 2000; ++i) {
    const int v = Random::Range(0, 3);
    EXPECT_GE(v, 0);
    // Integer ranges leave out the upper end, so (0, 3) draws 0, 1 or 2; float ranges may return
    // theirs.
    EXPECT_LT(v, 3);
    sawMin |= v == 0;
    const float f = Random::Range(-1.f, 1.f);
    EXPECT_GE(f, -1.f);
    EXPECT_LE(f, 1.f);
    const Vector2 c = Random::insideUnitCircle();
    EXPECT_LE(c.x * c.x + c.y * c.y, 1.f + 1e-5f);
  }
  EXPECT_TRUE(sawMin);
  EXPECT_EQ(Random::Range(5, 5), 5);
  // An empty or reversed integer range returns its first argument.
  EXPECT_EQ(Random::Range(5, 2), 5);
  EXPECT_EQ(Random::Range(4.f, 4.f), 4.f);
}

TEST(RandomTest, SameSeedSameSequence) {
  // Mixes three kinds of draw, 150 values in all, so a kind that ignored the seed would break the
  // equality below.
  auto draw = [] {
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
      out.push_back(static_cast<float>(Random::Range(0, 1000)));
      out.push_back(Random::value());
      out.push_back(Random::rotation().w);
    }
    return out;
  };
  Random::InitState(42);
  const auto a = draw();
  Random::InitState(42);
  EXPECT_EQ(a, draw());
  Random::InitState(43);
  EXPECT_NE(a, draw());
}

}  // namespace
}  // namespace dreeve::test
