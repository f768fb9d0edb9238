// The game's tiles: the first frame's state in any order of components, a paid opening in its
// order with the reveal after its delay, hard locks that give way only at the last listed tile,
// forced openings that raise no authored event, and a storage full when its state is applied.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "game/save_load/records/HalvernTileState.h"
#include "tests/tiles/TileTestSupport.h"

namespace Tiles::test {
namespace {

using ::testing::ElementsAre;

class TileLayerTest : public TileTest {};

TEST_F(TileLayerTest, APaidOpeningUnlocksThenOpensThenRaisesItsEventAndRevealsAfterItsDelay) {
  TileParts* locked = nullptr;
  TileParts* paid = nullptr;
  {
    dreeve::ConstructionBatch batch;
    // The locked tile wakes first, so its lock subscribes to the paid tile's opening before the
    // paid tile's own handlers do (subscribers run in the order they subscribed).
    locked = &MakeTile("B", {});
    paid = &MakeTile("A", {});
    locked->lock->tiles.emplace_back(paid->state);
  }
  Step(kFrame);
  ASSERT_TRUE(ShowsClosed(*paid));
  ASSERT_TRUE(ShowsLocked(*locked));
  journal.clear();

  Pay(*paid, 0.25f);
  Step(kFrame);
  EXPECT_TRUE(journal.empty()) << "the unit is still in flight";
  Step(0.25f);
  EXPECT_THAT(journal, ElementsAre("B zone on", "B tree not interactive", "B unlocked event", "A tree interactive",
                                   "A opened event"));
  EXPECT_TRUE(ShowsOpened(*paid));
  EXPECT_TRUE(ShowsClosed(*locked));
  EXPECT_EQ(locked->unlockedEvents, 1);
  EXPECT_TRUE(paid->state->IsOpen());

  // The reveal waits its delay of game time, then grows the objects in.
  Step(0.25f);
  EXPECT_EQ(paid->thing->appearances, 0);
  Step(0.25f);
  EXPECT_EQ(paid->thing->appearances, 1);
  EXPECT_TRUE(paid->thing->lastAnimated);
  EXPECT_EQ(journal.back(), "A tree shown animated");
}

TEST_F(TileLayerTest, ALockedTileClosesOnlyWhenItsLastListedTileOpens) {
  TileParts *first = nullptr, *second = nullptr, *locked = nullptr;
  {
    dreeve::ConstructionBatch batch;
    first = &MakeTile("First", {});
    second = &MakeTile("Second", {});
    locked = &MakeTile("Locked", {.lockedBy = {first, second}});
  }
  Step(kFrame);
  ASSERT_TRUE(ShowsLocked(*locked));

  Pay(*first);
  Step(kFrame);
  Step(kFrame);
  EXPECT_TRUE(ShowsOpened(*first));
  EXPECT_TRUE(ShowsLocked(*locked)) << "one listed tile is still closed";
  EXPECT_EQ(locked->unlockedEvents, 0);

  Pay(*second);
  Step(kFrame);
  Step(kFrame);
  EXPECT_TRUE(ShowsClosed(*locked));
  EXPECT_EQ(locked->unlockedEvents, 1);
  EXPECT_FALSE(locked->state->IsOpen());
}

TEST_F(TileLayerTest, EmptyOrGoneListsNeverLock) {
  TileParts *gone = nullptr, *empty = nullptr, *lockedByGone = nullptr;
  {
    dreeve::ConstructionBatch batch;
    gone = &MakeTile("Gone", {});
    empty = &MakeTile("Empty", {});
    lockedByGone = &MakeTile("LockedByGone", {.lockedBy = {gone}});
  }
  dreeve::DestroyImmediate(gone->root);
  Step(kFrame);
  EXPECT_FALSE(empty->lock->IsLocked());
  EXPECT_FALSE(lockedByGone->lock->IsLocked());
  EXPECT_TRUE(ShowsClosed(*lockedByGone));
}

TEST_F(TileLayerTest, AForcedOpeningSwitchesAtOnceAndRaisesNoAuthoredEvent) {
  TileParts *tile = nullptr, *locked = nullptr;
  {
    dreeve::ConstructionBatch batch;
    tile = &MakeTile("Tile", {});
    locked = &MakeTile("Locked", {.lockedBy = {tile}});
  }
  Step(kFrame);
  journal.clear();

  auto open = std::make_shared<SaveLoad::HalvernTileState>();
  open->isOpen = true;
  TolvarGames::TileMapSystem::TileStateContainer container("Tile_0");
  container.AddState(open);
  tile->tile->ApplyState(container);
  // Within the call: no reveal delay, no growth, no authored event; the lock passes forced on.
  EXPECT_TRUE(ShowsOpened(*tile));
  EXPECT_EQ(tile->thing->appearances, 1);
  EXPECT_FALSE(tile->thing->lastAnimated);
  EXPECT_TRUE(ShowsClosed(*locked));
  Step(1.f);
  EXPECT_EQ(tile->openedEvents, 0);
  EXPECT_EQ(locked->unlockedEvents, 0);
  EXPECT_EQ(tile->thing->appearances, 1);
}

TEST_F(TileLayerTest, AnOpenByDefaultTileIsShownOpenAndUsableFromTheFirstFrameInAnyOrder) {
  for (ObjectsPlace place : {ObjectsPlace::BeforeHandler, ObjectsPlace::AfterHandler, ObjectsPlace::ChildBeforeHandler,
                             ObjectsPlace::ChildAfterHandler}) {
    SCOPED_TRACE(static_cast<int>(place));
    TileParts *open = nullptr, *closed = nullptr;
    {
      dreeve::ConstructionBatch batch;
      open = &MakeTile("Open", {.open = true, .objectsPlace = place});
      closed = &MakeTile("Closed", {.objectsPlace = place});
    }
    Step(kFrame);
    EXPECT_TRUE(ShowsOpened(*open));
    EXPECT_TRUE(open->thing->CanInteract());
    EXPECT_FALSE(open->thing->lastAnimated);
    EXPECT_TRUE(ShowsClosed(*closed));
    EXPECT_FALSE(closed->thing->CanInteract());
    Step(1.f);
    EXPECT_TRUE(open->thing->CanInteract());
    EXPECT_EQ(open->openedEvents, 0) << "no authored event for a tile open from the start";
    dreeve::DestroyImmediate(open->root);
    dreeve::DestroyImmediate(closed->root);
    tiles.clear();
  }
}

TEST_F(TileLayerTest, AStorageFullWhenItsStateIsAppliedOpensTheTileForced) {
  TileParts *emptyPrice = nullptr, *childPrice = nullptr;
  {
    dreeve::ConstructionBatch batch;
    // Full at wake, before anything listens to the storage.
    emptyPrice = &MakeTile("EmptyPrice", {.woodPrice = 0});
    // The price sits on a child object that wakes after the tile's state: it is ready all the same.
    childPrice = &MakeTile("ChildPrice", {.woodPrice = 2, .priceOnChild = true});
  }
  EXPECT_TRUE(emptyPrice->state->IsOpen());
  EXPECT_FALSE(childPrice->state->IsOpen());
  Step(kFrame);
  EXPECT_TRUE(ShowsOpened(*emptyPrice));
  EXPECT_TRUE(ShowsClosed(*childPrice));
  EXPECT_EQ(emptyPrice->openedEvents, 0);

  // A record that pays the whole price, applied while the state listens: the full event opens the
  // tile (forced), the state's own step raises the opening again; still no authored event.
  int openings = 0;
  auto counting = childPrice->state->OnTileOpened.Subscribe([&openings](bool forced) {
    EXPECT_TRUE(forced);
    ++openings;
  });
  auto paid = std::make_shared<SaveLoad::HalvernTileState>();
  paid->materials->Add({"Wood", 2});
  TolvarGames::TileMapSystem::TileStateContainer container("Tile_1");
  container.AddState(paid);
  childPrice->tile->ApplyState(container);
  EXPECT_EQ(openings, 2);
  EXPECT_TRUE(paid->IsOpen());
  EXPECT_TRUE(ShowsOpened(*childPrice));
  Step(1.f);
  EXPECT_EQ(childPrice->openedEvents, 0);
}

TEST_F(TileLayerTest, AnInfluenceHandlerEnabledOnAnOpenTileNeverRaises) {
  TileParts* tile = nullptr;
  {
    dreeve::ConstructionBatch batch;
    tile = &MakeTile("Tile", {});
  }
  Step(kFrame);
  Pay(*tile);
  Step(kFrame);
  Step(kFrame);
  EXPECT_EQ(tile->openedEvents, 1);
  tile->influence->SetEnabled(false);
  tile->influence->SetEnabled(true);
  tile->state->OnTileOpened.Raise(false);
  EXPECT_EQ(tile->openedEvents, 1);
}

}  // namespace
}  // namespace Tiles::test
