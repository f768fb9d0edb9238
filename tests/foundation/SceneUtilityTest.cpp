/*
 * Checks the small scene helpers of the foundation components: timed callbacks, following a
 * transform, keeping labels inside the screen, ids built from scene names, baking and component
 * lookups. Each test builds its own objects in the engine of the fixture, sets public fields
 * directly and then steps frames or calls the helper. ScreenBorderTest adds a main camera and a
 * fixed resolution, so that world positions can be compared in pixels.
 */
#include <gmock/gmock.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/fx/Camera.h"
#include "engine/ui/Screen.h"
#include "game/foundation/components/CheckScreenBorderPosition.h"
#include "game/foundation/components/IBakable.h"
#include "game/foundation/components/IdComponent.h"
#include "game/foundation/components/LifetimeObject.h"
#include "game/foundation/components/SceneBaker.h"
#include "game/foundation/components/SceneObjectExtensions.h"
#include "game/foundation/components/SceneObjectUtils.h"
#include "game/foundation/components/TransformLink.h"
#include "tests/support/EngineFixture.h"

namespace Foundation::test {
namespace {

using namespace dreeve;
using ::testing::ElementsAre;

class SceneUtilityTest : public dreeve::test::EngineTest {};

TEST_F(SceneUtilityTest, LifetimeCallsBackOnceInTheFrameAfterTheCountRanOut) {
  auto* lifetime = GameObject::Create("Piece")->AddComponent<LifetimeObject>();
  std::vector<int> calls;
  lifetime->Construct(0.5f, [&] { calls.push_back(1); });
  // The count is tested before it is lowered, so the third frame takes it below zero and only the
  // fourth one calls back.
  Step(0.2f, 3);  // 0.3, 0.1, -0.1
  EXPECT_TRUE(calls.empty());
  Step(0.2f);
  EXPECT_THAT(calls, ElementsAre(1));
  // Further frames must not repeat the call.
  Step(0.2f, 5);
  EXPECT_THAT(calls, ElementsAre(1));
}

TEST_F(SceneUtilityTest, LifetimeConstructReplacesTheListenerAndRestarts) {
  auto* lifetime = GameObject::Create("Piece")->AddComponent<LifetimeObject>();
  std::vector<int> calls;
  lifetime->Construct(0.5f, [&] { calls.push_back(1); });
  // Leaves 0.1 of the first count. Without a restart, the three frames after the next Construct
  // would already call back in their second frame.
  Step(0.2f, 2);
  lifetime->Construct(0.5f, [&] { calls.push_back(2); });
  Step(0.2f, 3);
  EXPECT_TRUE(calls.empty());
  Step(0.2f);
  EXPECT_THAT(calls, ElementsAre(2));

  // A count of 0 has already run out, so the very next frame calls back.
  lifetime->Construct(0, [&] { calls.push_back(3); });
  Step(0.2f);
  EXPECT_THAT(calls, ElementsAre(2, 3));

  // Destroy ends it at once; a code listener is called too.
  lifetime->Construct(10, [&] { calls.push_back(4); });
  // The listener given to Construct is called before one subscribed later, hence 4 before 5.
  Subscription extra = lifetime->OnLifeTimeEnded().Subscribe([&] { calls.push_back(5); });
  lifetime->Destroy();
  EXPECT_THAT(calls, ElementsAre(2, 3, 4, 5));
  EXPECT_TRUE(lifetime->IsLifeTimeEnded());
}

TEST_F(SceneUtilityTest, TransformLinkFollowsUntilTheLinkDies) {
  GameObject* leader = GameObject::Create("Leader");
  auto* link = GameObject::Create("Follower")->AddComponent<TransformLink>();
  link->link = leader->transform();
  leader->transform()->SetPositionAndRotation({1, 2, 3}, Math::Euler(0, 90, 0));
  Step(0.1f);
  EXPECT_NEAR(link->transform()->Position().z, 3, 1e-5);
  EXPECT_NEAR(Math::Angle(link->transform()->Rotation(), Math::Euler(0, 90, 0)), 0, 1e-2);
  // Destroyed at once, so the following frame already finds the link empty.
  DestroyImmediate(leader);
  Step(0.1f);  // nothing to follow: no crash, the pose stays
  EXPECT_NEAR(link->transform()->Position().x, 1, 1e-5);
}

class ScreenBorderTest : public SceneUtilityTest {
 protected:
  void SetUp() override {
    SceneUtilityTest::SetUp();
    // Twice the base size of 1000 by 500 that the labels use, so a margin of 50 becomes 50 * 2000
    // / 1000 = 100 pixels.
    Screen::SetResolution(2000, 1000);
    GameObject* cam = GameObject::Create("Camera");
    cam->SetTag("MainCamera");
    camera = cam->AddComponent<Camera>();
  }
  // An object whose start projects to (`x`, 500) at depth 10.
  CheckScreenBorderPosition* Place(float x, float baseWidth) {
    GameObject* go = GameObject::Create("Label");
    // The inverse of the projection used in the checks, so the start is known in pixels whatever
    // the camera's pose is.
    go->transform()->SetPosition(camera->ScreenToWorldPoint({x, 500, 10}));
    auto* check = go->AddComponent<CheckScreenBorderPosition>();
    check->xCorrectionDelta = 50;
    check->yCorrectionDelta = 50;
    check->baseWidth = baseWidth;
    check->baseHeigh = 500;
    check->repositionSpeed = 100;  // covers the whole way in one frame
    return check;
  }
  Camera* camera = nullptr;
};

TEST_F(ScreenBorderTest, StartNearTheEdgeIsDrawnInsideTheScaledMargin) {
  auto* check = Place(30, 1000);
  Step(0.25f);
  // The start at x = 30 lies within the margin of 100 and is pushed to 100; y = 500 is far from
  // both edges and stays.
  EXPECT_FLOAT_EQ(check->XCorrection(), 100);
  const Vector3 screen = camera->WorldToScreenPoint(check->transform()->Position());
  EXPECT_NEAR(screen.x, 100, 1e-2);
  EXPECT_NEAR(screen.y, 500, 1e-2);
}

TEST_F(ScreenBorderTest, NoBaseSizeTakesTheMarginUnscaled) {
  // A base width of 0 cannot be divided by, so the margin stays 50 and the label moves from 30 to
  // 50.
  auto* check = Place(30, 0);
  Step(0.25f);
  EXPECT_FLOAT_EQ(check->XCorrection(), 50);
  EXPECT_NEAR(camera->WorldToScreenPoint(check->transform()->Position()).x, 50, 1e-2);
}

TEST_F(ScreenBorderTest, StartOffScreenReturnsToTheStart) {
  auto* check = Place(-20, 1000);
  // Moved one unit away so that the return can be seen. A start at x = -20 is not clamped to the
  // margin of 100: the object goes back to its own start, off screen.
  check->transform()->SetPosition(check->StartPosition() + Vector3(1, 0, 0));
  Step(0.25f);
  EXPECT_NEAR(Math::Distance(check->transform()->Position(), check->StartPosition()), 0, 1e-4);
}

// Uses the plain fixture because ScreenBorderTest would create a main camera.
TEST_F(SceneUtilityTest, ScreenBorderWithoutMainCameraDoesNothing) {
  GameObject* go = GameObject::Create("Label");
  go->transform()->SetPosition({1, 2, 3});
  go->AddComponent<CheckScreenBorderPosition>()->baseWidth = 1000;
  Step(0.25f);
  EXPECT_NEAR(go->transform()->Position().x, 1, 1e-6);
}

TEST_F(SceneUtilityTest, IdIsPrefixAndSceneName) {
  Scene& forest = engine->CreateScene("Forest");
  // Set before the object is created, so that the object belongs to "Forest" and its id ends with
  // that name.
  engine->SetActiveScene(forest);
  auto* id = GameObject::Create("Tree")->AddComponent<IdComponent>();
  id->idPrefix = "Tree";
  EXPECT_EQ(id->GenerateNewId(), "Tree_Forest");
  id->ReGenerateId();
  EXPECT_EQ(id->Id(), "Tree_Forest");

  // A copy placed by a tool's duplicate command gets the id of its scene; other commands keep it.
  id->id = "Tree_Elsewhere";
  id->OnValidate("Move");
  EXPECT_EQ(id->Id(), "Tree_Elsewhere");
  Step(0.1f);
  id->OnValidate(IdComponent::EDITOR_COMMAND_DUPLICATE);
  EXPECT_EQ(id->Id(), "Tree_Forest");
}

// The scene and the object both bear the name "Prefab_Tree" here. In that setting OnValidate
// empties an id that was already stored, even with an empty command name.
TEST_F(SceneUtilityTest, IdOfATemplateIsCleared) {
  Scene& scene = engine->CreateScene("Prefab_Tree");
  engine->SetActiveScene(scene);
  auto* id = GameObject::Create("Prefab_Tree")->AddComponent<IdComponent>();
  id->id = "Tree_Forest";
  id->OnValidate("");
  EXPECT_EQ(id->Id(), "");
}

TEST_F(SceneUtilityTest, GetComponentFromObjectInSceneByPathOrName) {
  GameObject* root = GameObject::Create("LEVEL");
  GameObject* child = GameObject::Create("Scope", root->transform());
  auto* id = child->AddComponent<IdComponent>();
  EXPECT_EQ(SceneObjectUtils::GetComponentFromObjectInScene<IdComponent>("LEVEL/Scope"), id);
  EXPECT_EQ(SceneObjectUtils::GetComponentFromObjectInScene<IdComponent>("Scope"), id);
  // "LEVEL" exists but has no IdComponent; the lookup does not go down to its child.
  EXPECT_EQ(SceneObjectUtils::GetComponentFromObjectInScene<IdComponent>("LEVEL"), nullptr);

  // Must exist before the lookup to catch its error. An inactive object counts as not found, so
  // the result is null and one error is logged.
  LogCapture capture;
  child->SetActive(false);
  EXPECT_EQ(SceneObjectUtils::GetComponentFromObjectInScene<IdComponent>("LEVEL/Scope"), nullptr);
  EXPECT_EQ(capture.Count(LogLevel::Error, "Can't find object with path: LEVEL/Scope"), 1);
}

// Writes the name of its object into a list shared by all instances, which makes the order of
// baking across objects visible.
class CountingBakable : public Component, public IBakable {
 public:
  explicit CountingBakable(std::vector<std::string>* journal) : journal(journal) {}
  void Bake() override { journal->push_back(gameObject()->Name()); }

 private:
  // Not owned: the list belongs to the test and must outlive each Bake call.
  std::vector<std::string>* journal;
};

TEST_F(SceneUtilityTest, SceneBakerBakesActiveObjectsInSceneOrder) {
  std::vector<std::string> baked;
  GameObject* a = GameObject::Create("A");
  a->AddComponent<CountingBakable>(&baked);
  GameObject::Create("A1", a->transform())->AddComponent<CountingBakable>(&baked);
  GameObject* hidden = GameObject::Create("Hidden");
  hidden->AddComponent<CountingBakable>(&baked);
  hidden->SetActive(false);
  GameObject::Create("B")->AddComponent<CountingBakable>(&baked);
  GameObject::Create("Baker")->AddComponent<SceneBaker>()->BakeScene();
  // A child comes right after its parent and before the next root; the inactive object is skipped.
  EXPECT_THAT(baked, ElementsAre("A", "A1", "B"));

  std::vector<IBakable*> all{nullptr};  // the list is appended to, not cleared
  // With true, inactive objects are found too: the null entry already there plus A, A1, Hidden and
  // B make 5.
  SceneObjectUtils::FindAllComponentsInActiveScene(all, true);
  EXPECT_EQ(all.size(), 5u);
}

TEST_F(SceneUtilityTest, WholeObjectLookups) {
  GameObject* root = GameObject::Create("Root");
  GameObject* mid = GameObject::Create("Mid", root->transform());
  GameObject* leaf = GameObject::Create("Leaf", mid->transform());
  auto* rootId = root->AddComponent<IdComponent>();
  auto* leafId = leaf->AddComponent<IdComponent>();

  EXPECT_EQ(SceneObjectExtensions::FindComponentInWholeObject<IdComponent>(mid), leafId);  // children before parents
  EXPECT_EQ(SceneObjectExtensions::FindComponentInWholeObject<IdComponent>(root), rootId);
  leaf->SetActive(false);
  // The inactive leaf is passed over, so the search goes on to the parents and finds the root's
  // component.
  EXPECT_EQ(SceneObjectExtensions::FindComponentInWholeObject<IdComponent>(mid), rootId);
  // Asking for inactive ones brings the leaf back. The list runs from the root down, whichever
  // object of the tree the call starts from.
  EXPECT_THAT(SceneObjectExtensions::GetComponentsInWholeObject<IdComponent>(mid, true), ElementsAre(rootId, leafId));
  EXPECT_THAT(SceneObjectExtensions::GetComponentsInWholeObject<IdComponent>(root, true), ElementsAre(rootId, leafId));

  Ref<IdComponent> field;
  // The leaf is still inactive, so the field gets the root's component, as the single lookup from
  // mid does.
  SceneObjectExtensions::BakeComponentIfExist(mid->transform(), field);
  EXPECT_EQ(field.Get(), rootId);
}

}  // namespace
}  // namespace Foundation::test
