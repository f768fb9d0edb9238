// The stress levels of the bundled content, built as the loader builds them (under an inactive
// holder, so nothing wakes): each size holds its share of the full level's counts, its tile map is
// square with its open square in the middle, and its fog cells are linked both ways. The files are
// generated (`dreeve-tool stress-level`); the ctest beside this one checks that they are what the
// generator writes today.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/content/ContentCatalog.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/buildings/BuildingFoundation.h"
#include "game/combat/EnemySpawner.h"
#include "game/mining/MaterialInteractionObject.h"
#include "game/mining/ResourceObject.h"
#include "game/player/PlayerCharacterBrain.h"
#include "game/tiles/FogView.h"
#include "game/tiles/TileMap.h"
#include "game/tiles/TileStateApi.h"
#include "tests/support/EngineFixture.h"

namespace dreeve::test {
namespace {

// Starts from a compile-time path, so the tests do not depend on the directory they are run from.
const std::filesystem::path kContent = std::filesystem::path(DREEVE_SOURCE_DIR) / "content";

struct StressSize {
  const char* key;
  int side, openSide, resources, enemies, pieces, houses;
};

// GoogleTest finds this by argument-dependent lookup and prints the key for a parameter instead of
// its raw bytes.
void PrintTo(const StressSize& size, std::ostream* os) {
  *os << size.key;
}

class StressLevelContentTest : public EngineTest, public ::testing::WithParamInterface<StressSize> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A failed ASSERT leaves SetUp with catalog still null. TearDown can still run then, because
    // holds is empty and its loop never touches the catalog.
    ASSERT_TRUE(engine->System<PhysicsWorld>().LoadProjectSettings(kContent / "project.json"));
    catalog = &engine->System<ContentCatalog>();
    catalog->SetRegistry(TypeRegistry::Global());
    catalog->Open(kContent);
  }
  void TearDown() override {
    // The objects go before the assets they may refer to are released, and both before the engine
    // fixture is taken down.
    if (holder != nullptr) DestroyImmediate(holder);
    for (auto& a : holds) catalog->Release(a.Get());
    EngineTest::TearDown();
  }
  // Builds the whole scene of `key` under `holder`. It sets the one holder that TearDown destroys,
  // so call it once per test.
  GameObject* Build(const std::string& key) {
    holder = GameObject::Create("[checking] " + key);
    holder->SetActive(false);
    ContentLoader loader(*catalog, &holds);
    ConstructionBatch batch;
    // Creates the objects first; ResolveAll then settles references, so an object can refer to one
    // that comes later in the file.
    loader.BuildScene(catalog->LoadJson(key), key, holder->transform());
    loader.ResolveAll();
    return holder;
  }
  template <class T>
  std::vector<T*> All() const {
    // The holder is inactive, and so is all below it; the true argument makes the search include
    // such objects.
    return holder->GetComponentsInChildren<T>(true);
  }

  ContentCatalog* catalog = nullptr;
  GameObject* holder = nullptr;
  // Assets the loader holds on the test's behalf; TearDown gives each one back to the catalog.
  std::vector<Ref<Asset>> holds;
};

TEST_P(StressLevelContentTest, HoldsItsShareOfTheFullLevel) {
  const StressSize& size = GetParam();
  Build(size.key);

  const auto maps = All<TolvarGames::TileMapSystem::TileMap>();
  ASSERT_EQ(maps.size(), 1u);
  EXPECT_EQ(static_cast<int>(maps[0]->tiles.size()), size.side * size.side);
  int open = 0;
  // Counts tiles by their default state, since nothing has woken to change it. The 25 level
  // expects 20 x 20 = 400 open tiles.
  for (const Tiles::TileStateApi* state : All<Tiles::TileStateApi>()) open += state->defaultState->IsOpen() ? 1 : 0;
  EXPECT_EQ(open, size.openSide * size.openSide);

  EXPECT_EQ(static_cast<int>(All<Mining::ResourceObject>().size()), size.resources);
  int enemies = 0;
  // Sums what the spawners will produce; the number of spawners itself is not checked.
  for (const Combat::EnemySpawner* spawner : All<Combat::EnemySpawner>()) enemies += spawner->totalAmount;
  EXPECT_EQ(enemies, size.enemies);
  EXPECT_EQ(static_cast<int>(All<Mining::MaterialInteractionObject>().size()), size.pieces);
  EXPECT_EQ(static_cast<int>(All<Buildings::BuildingFoundation>().size()), size.houses);
  EXPECT_EQ(All<::Player::PlayerCharacterBrain>().size(), 1u);
}

TEST_P(StressLevelContentTest, EveryFogCellIsLinkedBothWaysAndOnlyTheEdgeLacksNeighbours) {
  const StressSize& size = GetParam();
  Build(size.key);
  using TolvarGames::TileMapSystem::FogView;
  const auto fogs = All<FogView>();
  ASSERT_EQ(static_cast<int>(fogs.size()), size.side * size.side);
  int links = 0;
  for (FogView* fog : fogs) {
    // Pairs each link of this cell with the member of the neighbour that must point back: top with
    // bottom, left with right, and each corner with the opposite corner.
    const std::pair<const Ref<FogView>*, Ref<FogView> FogView::*> pairs[] = {
        {&fog->TFog, &FogView::BFog},   {&fog->BFog, &FogView::TFog},   {&fog->LFog, &FogView::RFog},
        {&fog->RFog, &FogView::LFog},   {&fog->TLFog, &FogView::BRFog}, {&fog->BRFog, &FogView::TLFog},
        {&fog->TRFog, &FogView::BLFog}, {&fog->BLFog, &FogView::TRFog}};
    for (const auto& [link, back] : pairs) {
      // An empty link is skipped here, as edge cells have some. One missing inside the map shows
      // up in the total below.
      if (FogView* other = link->Get()) {
        ++links;
        EXPECT_EQ(((*other).*back).Get(), fog) << fog->gameObject()->Parent()->Name();
      }
    }
  }
  // Each of the side x (side - 1) straight and (side - 1)^2 x 2 diagonal neighbour pairs, both ways.
  const int n = size.side;
  // For side 25 this is 2 x (2 x 25 x 24 + 2 x 24 x 24) = 2 x (1200 + 1152) = 4704.
  EXPECT_EQ(links, 2 * (2 * n * (n - 1) + 2 * (n - 1) * (n - 1)));
}

INSTANTIATE_TEST_SUITE_P(Sizes, StressLevelContentTest,
                         ::testing::Values(StressSize{"StressLevel_25", 25, 20, 500, 50, 125, 5},
                                           StressSize{"StressLevel_35", 35, 28, 980, 98, 245, 10},
                                           StressSize{"StressLevel_50", 50, 40, 2000, 200, 500, 20}),
                         [](const ::testing::TestParamInfo<StressSize>& info) { return std::string(info.param.key); });

}  // namespace
}  // namespace dreeve::test
