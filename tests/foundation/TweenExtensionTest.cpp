/*
 * Checks the position tweens by stepping quarter seconds through flights of one second and
 * comparing the pose at known moments. Linear easing is set on the flights whose path is measured,
 * so that elapsed time equals the share of the way. The chases read their target anew each frame,
 * which the tests show by moving or destroying it during the flight.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/foundation/components/TweenExtension.h"
#include "tests/support/EngineFixture.h"

namespace Foundation::test {
namespace {

using namespace dreeve;

constexpr float kTolerance = 1e-4f;

void ExpectNear(const Vector3& actual, const Vector3& expected) {
  EXPECT_NEAR(actual.x, expected.x, kTolerance);
  EXPECT_NEAR(actual.y, expected.y, kTolerance);
  EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

class TweenExtensionTest : public dreeve::test::EngineTest {
 protected:
  Transform* Make(const std::string& name, Vector3 at) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    return go->transform();
  }
};

TEST_F(TweenExtensionTest, Lerp010Table) {
  // Rises from 0 to 1 at one half and falls back to 0, so 0.25 and 0.75 both give 0.5; input
  // outside 0 to 1 gives 0.
  const std::pair<float, float> cases[] = {{-1, 0}, {0, 0}, {0.25f, 0.5f}, {0.5f, 1}, {0.75f, 0.5f}, {1, 0}, {2, 0}};
  for (auto [in, out] : cases) EXPECT_FLOAT_EQ(TweenExtension::Lerp010(in), out) << in;
}

struct DeviateCase {
  Vector3 end;
  float jumpHeight;
  Vector3 middle;  // where the flight is at half time
};

TEST_F(TweenExtensionTest, DeviateJumpBowsSidewaysAndEndsExactlyAtTheEnd) {
  // The sideways bow is 1 unit long; along the diagonal it splits into sqrt(0.5), about 0.707, on
  // x and on z.
  const float bow = std::sqrt(0.5f);
  const DeviateCase cases[] = {
      {{4, 0, 0}, 0, {2, 0, 1}},              // level flight along x: the bow is perpendicular
      {{4, 0, 4}, 0, {2 + bow, 0, 2 + bow}},  // diagonal: the bow points along the flight
      {{4, 2, 0}, 1, {2, 1 + 0.75f * 2, 1}},  // climbing: the arc rides on the height share
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Math::ToString(c.end));
    Transform* piece = Make("Piece", {0, 0, 0});
    Sequence flight = TweenExtension::DODeviateJump(piece, c.end, c.jumpHeight, 1, 1, false);
    flight.SetEase(Ease::Linear);
    Step(0.25f, 2);
    ExpectNear(piece->Position(), c.middle);
    // Runs to 1.25 s, past the end, so the sequence is finished and the piece must stand exactly
    // on the end point.
    Step(0.25f, 3);
    EXPECT_FALSE(flight.IsActive());
    ExpectNear(piece->Position(), c.end);
    DestroyImmediate(piece->gameObject());
  }
}

TEST_F(TweenExtensionTest, ChaseFollowsAMovingTarget) {
  Transform* piece = Make("Piece", {0, 0, 0});
  Transform* player = Make("Player", {4, 0, 0});
  Tween chase = TweenExtension::DOChase(piece, player, 1);
  chase.SetEase(Ease::Linear);
  Step(0.25f, 2);
  ExpectNear(piece->Position(), {2, 0, 0});
  player->SetPosition({0, 0, 8});
  Step(0.25f);
  // The way is measured from the start to the target's present position: 0.75 * 8 = 6. The point
  // reached before, (2, 0, 0), plays no part.
  ExpectNear(piece->Position(), {0, 0, 6});
  Step(0.25f, 2);
  ExpectNear(piece->Position(), {0, 0, 8});
  EXPECT_EQ(Tweens::Kill(piece), 0);  // the chase has no target object
}

TEST_F(TweenExtensionTest, ChaseWhoseTargetIsDestroyedEndsAtItsLastPosition) {
  Transform* piece = Make("Piece", {0, 0, 0});
  Transform* player = Make("Player", {4, 0, 0});
  Tween chase = TweenExtension::DOChase(piece, player, 1).SetEase(Ease::Linear);
  Step(0.25f, 2);
  // From here on the chase uses the last position it saw, (4, 0, 0), and still finishes in time.
  DestroyImmediate(player->gameObject());
  Step(0.25f, 3);
  EXPECT_FALSE(chase.IsActive());
  ExpectNear(piece->Position(), {4, 0, 0});

  // The moved object going mid-flight is left alone too.
  Transform* other = Make("Other", {0, 0, 0});
  Transform* target = Make("Target", {0, 0, 4});
  TweenExtension::DOChaseWithJump(other, target, 1, 1);
  Step(0.25f);
  DestroyImmediate(other->gameObject());
  // Nothing is compared here; the frames only have to pass without touching the destroyed object.
  Step(0.25f, 4);
}

TEST_F(TweenExtensionTest, ChaseWithJumpArcs) {
  Transform* piece = Make("Piece", {0, 5, 0});
  Transform* player = Make("Player", {4, 0, 0});
  Tween jump = TweenExtension::DOChaseWithJump(piece, player, 1, 1).SetEase(Ease::Linear);
  Step(0.25f);
  // About 1.323 after a quarter of the time, then about 1.732 at half time, and back to the
  // target's height at the end.
  EXPECT_NEAR(piece->Position().y, 2 * std::sqrt(1 - 0.75f * 0.75f), kTolerance);  // from 0, not from 5
  Step(0.25f);
  ExpectNear(piece->Position(), {2, 2 * std::sqrt(0.75f), 0});
  Step(0.25f, 2);
  ExpectNear(piece->Position(), {4, 0, 0});

  Transform* curved = Make("Curved", {0, 0, 0});
  // The given curve takes the place of the built-in arc.
  TweenExtension::DOChaseWithJump(curved, player, 2, 1, AnimationCurve::Linear(0, 0, 1, 1)).SetEase(Ease::Linear);
  Step(0.25f, 2);
  ExpectNear(curved->Position(), {2, 1, 0});  // chased height 0, plus curve(0.5) * 2
}

}  // namespace
}  // namespace Foundation::test
