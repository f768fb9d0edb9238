#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/fx/Camera.h"
#include "engine/fx/VirtualCamera.h"
#include "engine/ui/Screen.h"
#include "tests/support/EngineFixture.h"

namespace dreeve::test {
namespace {

// Reads the main camera in LateUpdate, as a billboard does.
class CameraReader final : public Component {
 public:
  Vector3 seen{0.f};

 protected:
  void LateUpdate() override {
    if (Camera* c = Camera::main()) seen = c->transform()->Position();
  }
};

class CameraTest : public EngineTest {
 protected:
  Camera* MakeCamera(const char* name, bool main) {
    GameObject* go = GameObject::Create(name);
    if (main) go->SetTag("MainCamera");
    return go->AddComponent<Camera>();
  }
  static void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
  }
};

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  MakeCamera("Minimap", false);
  Camera* first = MakeCamera("Main", true);
  Camera* second = MakeCamera("Main2", true);
  EXPECT_EQ(Camera::main(), first);
  first->SetEnabled(false);
  EXPECT_EQ(Camera::main(), second);
  DestroyImmediate(second->gameObject());
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, ProjectsBetweenWorldAndScreen) {
  Screen::SetResolution(2000, 1000);
  Camera* cam = MakeCamera("Main", true);
  cam->fieldOfView = 90.f;  // tan(45) = 1: at depth 10 the screen spans 10 up and 20 across
  cam->transform()->SetPosition({0, 0, -10});

  ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {1000, 500, 10});
  ExpectNear(cam->WorldToScreenPoint({10, 5, 0}), {1500, 750, 10});
  ExpectNear(cam->WorldToViewportPoint({-20, -10, 0}), {0, 0, 10});
  ExpectNear(cam->ScreenToWorldPoint({1500, 750, 10}), {10, 5, 0});
  ExpectNear(cam->ViewportToWorldPoint({1, 1, 20}), {40, 20, 10});

  // Turned to look down +X from above: the projection follows the camera's pose.
  cam->transform()->SetPositionAndRotation({0, 10, 0}, Math::Euler(0, 90, 0));
  ExpectNear(cam->WorldToScreenPoint({5, 10, 0}), {1000, 500, 5});
  const Vector3 round = cam->ScreenToWorldPoint(cam->WorldToScreenPoint({7, 12, -3}));
  ExpectNear(round, {7, 12, -3});
  // A point level with the camera gives a finite result rather than a division by zero.
  const Vector3 level = cam->WorldToScreenPoint({0, 10, 1});
  EXPECT_TRUE(std::isfinite(level.x) && std::isfinite(level.y));
}

TEST_F(CameraTest, AScreenMarginScalesWithTheScreenWidth) {
  // A 50 px margin at a base width of 1000 on a 2000 px screen is 100 px; a point projected 30 px
  // from the left edge is pulled to 100 px, at the same depth.
  Screen::SetResolution(2000, 1000);
  Camera* cam = MakeCamera("Main", true);
  cam->transform()->SetPosition({0, 0, -10});
  const Vector3 start = cam->ScreenToWorldPoint({30, 500, 10});
  const float margin = static_cast<float>(Screen::width()) / 1000.f * 50.f;
  Vector3 p = cam->WorldToScreenPoint(start);
  p.x = Math::Clamp(p.x, margin, static_cast<float>(Screen::width()) - margin);
  ExpectNear(cam->WorldToScreenPoint(cam->ScreenToWorldPoint(p)), {100, 500, 10});
}

TEST_F(CameraTest, TheMainCameraTakesThePoseOfTheLiveVirtualCamera) {
  Camera* main = MakeCamera("Main", true);
  GameObject* player = GameObject::Create("Player");
  GameObject* rig = GameObject::Create("GameplayCamera");
  rig->transform()->SetRotation(Math::Euler(45, 0, 0));
  VirtualCamera* follow = rig->AddComponent<VirtualCamera>();
  follow->followOffset = {0, 10, -10};
  Step(0.125f);  // no target yet: the rig stays, the main camera takes its pose
  ExpectNear(main->transform()->Position(), {0, 0, 0});

  follow->SetFollow(player->transform());
  player->transform()->SetPosition({3, 0, 4});
  auto* billboard = GameObject::Create("Label")->AddComponent<CameraReader>();
  Step(0.125f);
  ExpectNear(rig->transform()->Position(), {3, 10, -6});
  ExpectNear(main->transform()->Position(), {3, 10, -6});
  ExpectNear(billboard->seen, {3, 10, -6});  // the same frame's pose
  EXPECT_LT(Math::Angle(main->transform()->Rotation(), Math::Euler(45, 0, 0)), 0.01f);

  VirtualCamera* cutscene = GameObject::Create("CutsceneCamera")->AddComponent<VirtualCamera>();
  cutscene->priority = 20;
  cutscene->transform()->SetPosition({100, 0, 0});
  Step(0.125f);
  ExpectNear(main->transform()->Position(), {100, 0, 0});

  DestroyImmediate(player);  // a target that is gone leaves the camera where it was
  cutscene->SetEnabled(false);
  Step(0.125f);
  ExpectNear(main->transform()->Position(), {3, 10, -6});
  EXPECT_EQ(follow->Follow(), nullptr);
}

}  // namespace
}  // namespace dreeve::test
