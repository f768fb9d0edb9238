/*
 * Exercises InstancePoolService through the asynchronous templates of the test catalog. Tasks are
 * driven to their end by stepping the engine in Finish, and the outcome is read from the scene:
 * idle instances are children of an object named "ObjectPool_" plus the name, while taken ones
 * have no parent. The catalog's instance count tells reuse from fresh creation. PoolKey on an
 * instance is what leads Release back to the right pool, so objects without it are left alone.
 */
#include <gmock/gmock.h>

#include <stdexcept>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/foundation/pools/InstancePoolService.h"
#include "game/foundation/pools/PoolKey.h"
#include "tests/foundation/FoundationTestTypes.h"

namespace Foundation::test {
namespace {

class InstancePoolTest : public FoundationTest {
 protected:
  // Runs a task to its end (templates load a frame later).
  template <class T>
  T Finish(dreeve::Task<T> task) {
    // One frame of 0.25 s must be enough for the load; a task that needs more fails the check
    // below. EXPECT is used here because ASSERT can only return from a void function.
    Step(0.25f);
    EXPECT_TRUE(task.IsCompleted());
    return task.GetResult();
  }
  void Finish(dreeve::Task<> task) {
    Step(0.25f);
    ASSERT_TRUE(task.IsCompleted());
    task.GetResult();
  }
  int IdleUnderRoot(const std::string& name) {
    // Gives -1 when there is no root, so a pool that was never made differs from an empty one,
    // which gives 0.
    dreeve::GameObject* root = dreeve::GameObject::Find("ObjectPool_" + name);
    return root != nullptr ? root->transform()->childCount() : -1;
  }
  InstancePoolService pools;
};

TEST_F(InstancePoolTest, PrewarmFillsOnceAndGetTakesTheLastReturned) {
  Finish(pools.Prewarm("Piece", 20));
  EXPECT_EQ(IdleUnderRoot("Piece"), 20);
  EXPECT_EQ(catalog->InstanceCount(), 20u);
  dreeve::GameObject* root = dreeve::GameObject::Find("ObjectPool_Piece");
  // Index 19 is the newest of the 20 children; the pool works as a stack, so this one must come
  // out first.
  dreeve::GameObject* last = root->transform()->GetChild(19)->gameObject();
  EXPECT_FALSE(last->activeSelf());
  EXPECT_EQ(last->GetComponent<TestPooled>()->released, 0);  // prewarm does not tell the instances

  // A second prewarm of an existing pool adds nothing: 20 stay 20, not 40.
  Finish(pools.Prewarm("Piece", 20));
  EXPECT_EQ(IdleUnderRoot("Piece"), 20);

  dreeve::GameObject* taken = Finish(pools.GetAsync("Piece"));
  EXPECT_EQ(taken, last);
  EXPECT_TRUE(taken->activeSelf());
  EXPECT_EQ(taken->transform()->parent(), nullptr);
  EXPECT_EQ(catalog->InstanceCount(), 20u);
  EXPECT_EQ(pools.FindPool("Piece")->CountInactive(), 19);
}

TEST_F(InstancePoolTest, GetOfANewKeyMakesThePoolAndAKeyedInstance) {
  dreeve::GameObject* stone = Finish(pools.GetAsync("Stone"));
  ASSERT_NE(stone, nullptr);
  EXPECT_TRUE(stone->activeInHierarchy());
  ASSERT_NE(stone->GetComponent<PoolKey>(), nullptr);
  EXPECT_EQ(stone->GetComponent<PoolKey>()->Key, "Stone");
  EXPECT_EQ(IdleUnderRoot("Stone"), 0);

  pools.Release(stone);
  EXPECT_FALSE(stone->activeSelf());
  EXPECT_EQ(IdleUnderRoot("Stone"), 1);
  EXPECT_THROW(pools.Release(stone), std::logic_error);  // a second release is an error
}

TEST_F(InstancePoolTest, ReleaseTellsThePooledObjectAndIgnoresForeignObjects) {
  dreeve::GameObject* piece = Finish(pools.GetAsync("Piece"));
  pools.Release(piece);
  EXPECT_EQ(piece->GetComponent<TestPooled>()->released, 1);
  EXPECT_THROW(pools.Release(piece), std::logic_error);
  EXPECT_EQ(piece->GetComponent<TestPooled>()->released, 2);  // told before the check fails

  dreeve::GameObject* foreign = dreeve::GameObject::Create("Foreign");
  pools.Release(foreign);
  EXPECT_TRUE(foreign->activeSelf());
  EXPECT_EQ(foreign->transform()->parent(), nullptr);
}

TEST_F(InstancePoolTest, KeysWhoseTemplatesShareANameShareOnePool) {
  dreeve::GameObject* a = Finish(pools.GetAsync("Piece"));
  pools.Release(a);
  dreeve::GameObject* b = Finish(pools.GetAsync("PieceAlias"));
  EXPECT_EQ(a, b);
  EXPECT_EQ(pools.FindPool("PieceAlias"), pools.FindPool("Piece"));
}

TEST_F(InstancePoolTest, AFullPoolDestroysTheExtraInstance) {
  Finish(pools.Prewarm("Stone", InstancePoolService::MAX_POOL_SIZE));
  EXPECT_EQ(IdleUnderRoot("Stone"), InstancePoolService::MAX_POOL_SIZE);
  dreeve::GameObject* extra = catalog->Instantiate("Stone");
  // The catalog made this instance outside the pool, so the key is set by hand; without it Release
  // would treat the object as foreign.
  extra->AddComponent<PoolKey>()->Key = "Stone";
  dreeve::Ref<dreeve::GameObject> handle(extra);
  pools.Release(extra);
  // Release deactivates the extra at once, but it can still be read here; the handle is checked
  // only after a frame.
  EXPECT_FALSE(extra->activeSelf());
  Step(0.25f);
  EXPECT_FALSE(handle);
  EXPECT_EQ(IdleUnderRoot("Stone"), InstancePoolService::MAX_POOL_SIZE);
}

TEST_F(InstancePoolTest, PoolIsRebuiltAfterItsRootDiedWithTheScene) {
  // The pool root is made in the active scene, so unloading "Level" takes the root with it.
  dreeve::Scene& level = engine->CreateScene("Level");
  engine->SetActiveScene(level);
  Finish(pools.Prewarm("Piece", 3));
  dreeve::GameObject* out = Finish(pools.GetAsync("Piece"));
  dreeve::GameObject* kept = dreeve::GameObject::Create("Kept");
  dreeve::DontDestroyOnLoad(kept);
  out->transform()->SetParent(kept->transform());  // an instance that outlives the level
  engine->UnloadScene(level);
  EXPECT_EQ(pools.FindPool("Piece"), nullptr);

  pools.Release(out);  // of a dead pool: nothing happens
  EXPECT_TRUE(out->activeSelf());

  dreeve::GameObject* fresh = Finish(pools.GetAsync("Piece"));
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, out);
  ASSERT_NE(pools.FindPool("Piece"), nullptr);
  EXPECT_NE(dreeve::GameObject::Find("ObjectPool_Piece"), nullptr);
  Finish(pools.Prewarm("Piece", 5));  // the new pool exists: not topped up
  EXPECT_EQ(pools.FindPool("Piece")->CountInactive(), 0);
}

TEST_F(InstancePoolTest, UnknownKeyFailsAndRecordsNothing) {
  auto task = pools.GetAsync("Nope");
  // Finish is not used here, since its GetResult would throw out of the test.
  Step(0.25f);
  ASSERT_TRUE(task.IsFaulted());
  EXPECT_THROW(task.GetResult(), dreeve::ContentError);
  EXPECT_EQ(pools.FindPool("Nope"), nullptr);
}

}  // namespace
}  // namespace Foundation::test
