// The clouds' colour sets and their delayed instances, and the bundled level's tile map: its
// counts and first frame, a paid opening on it, and a reload that starts from the authored map.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/content/ContentCatalog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/fx/Renderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Material.h"
#include "game/foundation/injection/IAssetProvider.h"
#include "game/mining/ResourceObject.h"
#include "game/tiles/CloudsView.h"
#include "game/tiles/TileHardLock.h"
#include "game/tiles/TileStateApi.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

namespace Tiles::test {
namespace {

using dreeve::Color;

/// The asset provider as the clouds meet it: it makes objects, and counts them.
class CountingProvider final : public Foundation::IAssetProvider {
 public:
  int made = 0;
  dreeve::GameObject* InstantiateObject(const std::string& path, const dreeve::Vector3& at) override {
    ++made;
    dreeve::GameObject* go = dreeve::GameObject::Create(path);
    go->transform()->SetPosition(at);
    return go;
  }
  dreeve::Task<dreeve::GameObject*> InstantiateAsyncObject(std::string, dreeve::Vector3) override { co_return nullptr; }
  dreeve::Task<dreeve::GameObject*> InstantiateAsyncObjectInjectable(std::string, dreeve::Vector3) override {
    co_return nullptr;
  }
  void ReleaseInstance(dreeve::GameObject*) override {}
  dreeve::Asset* LoadAssetObject(const std::string&) override { return nullptr; }
  dreeve::Task<dreeve::Asset*> LoadAssetObjectAsync(std::string) override { co_return nullptr; }
  void ReleaseAssetObject(dreeve::Asset*) override {}
  void ReleaseAssetObjectAfterDelay(dreeve::Asset*, float) override {}

 protected:
  void RejectAsset(const std::string&, dreeve::Asset*, bool) override {}
};

class CloudsTest : public dreeve::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    dreeve::GameObject* go = dreeve::GameObject::Create("Clouds");
    clouds = go->AddComponent<CloudsView>();
    for (int i = 0; i < 2; ++i) {
      dreeve::GameObject* cloud = dreeve::GameObject::Create("Cloud_" + std::to_string(i), go->transform());
      cloud->transform()->SetPosition(dreeve::Vector3(3.f * i, 2.f, 1.f));
      cloud->AddComponent<dreeve::MeshRenderer>()->SetSharedMaterial(&shared);
      clouds->staticClouds.emplace_back(cloud);
    }
    clouds->FindRenderers();
    clouds->closedAlbedoColor = {1, 1, 1, 1};
    clouds->closedRimColor = {0.5f, 0.5f, 1, 1};
    clouds->closedRimPower = 2;
    clouds->lockedAlbedoColor = {0.2f, 0.2f, 0.2f, 1};
    clouds->lockedRimColor = {0.1f, 0.1f, 0.1f, 1};
    clouds->lockedRimPower = 6;
    clouds->colorChangingTimer = 0.5f;
    clouds->cloudAnimationDelayMilliseconds = 300;
    clouds->vfxDelayMilliseconds = 500;
    clouds->animatedCloudsTemplate = dreeve::AssetReference("AnimatedCloud");
    clouds->cloudVfxTemplate = dreeve::AssetReference("CloudVfx");
    clouds->Construct(&provider);
  }
  dreeve::Material* Own(int i) const { return clouds->cloudsMaterialRenerers[static_cast<std::size_t>(i)]->material(); }

  dreeve::Material shared{"Clouds"};
  CountingProvider provider;
  CloudsView* clouds = nullptr;
};

TEST_F(CloudsTest, TheColourSetsReachEveryRendererAtOnceOrAfterTheirTimer) {
  ASSERT_EQ(clouds->cloudsMaterialRenerers.size(), 2u);
  clouds->SetCloudsColorLocked(true, false);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(Own(i)->GetColor(CloudsView::ALBEDO_PROPERTY_NAME), clouds->lockedAlbedoColor);
    EXPECT_EQ(Own(i)->GetColor(CloudsView::RIM_PROPERTY_NAME), clouds->lockedRimColor);
    EXPECT_EQ(Own(i)->GetFloat(CloudsView::RIM_POWER_PROPERTY_NAME), 6.f);
  }
  EXPECT_FALSE(shared.HasProperty(CloudsView::ALBEDO_PROPERTY_NAME)) << "each renderer's own material is tinted";

  clouds->SetCloudsColorLocked(false, true);
  Step(0.25f);
  const float halfway = Own(0)->GetFloat(CloudsView::RIM_POWER_PROPERTY_NAME);
  EXPECT_GT(halfway, 2.f);
  EXPECT_LT(halfway, 6.f);
  Step(0.25f);
  Step(0.125f);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(Own(i)->GetColor(CloudsView::ALBEDO_PROPERTY_NAME), clouds->closedAlbedoColor);
    EXPECT_EQ(Own(i)->GetColor(CloudsView::RIM_PROPERTY_NAME), clouds->closedRimColor);
    EXPECT_EQ(Own(i)->GetFloat(CloudsView::RIM_POWER_PROPERTY_NAME), 2.f);
  }
}

TEST_F(CloudsTest, AnimatedCloudsAndEffectsComeAfterTheirDelaysAtTheStillClouds) {
  clouds->StartHideAnimatedClouds();
  clouds->StartVfxClouds();
  Step(0.25f);
  EXPECT_EQ(provider.made, 0);
  Step(0.125f);
  EXPECT_EQ(provider.made, 2) << "the animated clouds";
  EXPECT_FALSE(clouds->staticClouds[0]->activeSelf());
  Step(0.25f);
  EXPECT_EQ(provider.made, 4) << "and the effects";
  // Under the view, at the still clouds' places.
  const dreeve::Transform* view = clouds->transform();
  ASSERT_EQ(view->childCount(), 6);
  EXPECT_NEAR(view->GetChild(5)->Position().x, 3.f, 1e-5f);
  EXPECT_NEAR(view->GetChild(5)->Position().y, 2.f, 1e-5f);

  // Without still clouds nothing is made.
  clouds->staticClouds.clear();
  clouds->StartHideAnimatedClouds();
  clouds->StartVfxClouds();
  Step(1.f);
  EXPECT_EQ(provider.made, 4);
}

/// The bundled level's scene on its own (no game flow: nothing is injected).
class BundledTilesTest : public dreeve::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    const std::filesystem::path content = std::filesystem::path(DREEVE_SOURCE_DIR) / "content";
    engine->System<dreeve::PhysicsWorld>().LoadProjectSettings(content / "project.json");
    engine->System<dreeve::ContentCatalog>().Open(content);
  }
  void LoadLevel() {
    engine->System<dreeve::ContentCatalog>().LoadScene("TestScene_Creative");
    Step(1.f / 60.f);
  }
  static TileStateApi* State(int index) {
    dreeve::GameObject* go = dreeve::GameObject::Find("TileMap/Tiles/Tile_" + std::to_string(index));
    return go != nullptr ? go->GetComponent<TileStateApi>() : nullptr;
  }
  static std::string Counts() {
    int open = 0, closed = 0, locked = 0;
    for (int i = 0; i < 49; ++i) {
      TileStateApi* tile = State(i);
      if (tile == nullptr) return "missing Tile_" + std::to_string(i);
      if (tile->IsOpen())
        ++open;
      else if (tile->GetComponent<TileHardLock>()->IsLocked())
        ++locked;
      else
        ++closed;
    }
    return std::to_string(open) + "/" + std::to_string(closed) + "/" + std::to_string(locked);
  }
  static dreeve::GameObject* At(const std::string& path) { return dreeve::GameObject::Find(path); }
};

TEST_F(BundledTilesTest, TheLevelStartsFromItsAuthoredMapAndAReloadStartsOverFromIt) {
  LoadLevel();
  // The 5 by 5 round the start and the ring tile the way to the fight crosses are open.
  EXPECT_EQ(Counts(), "26/19/4");
  // The closed tile south of the house: its tree hidden, its zone on, its fog on; the locked
  // corner beside it shows its storage but no zone.
  EXPECT_EQ(At("TileMap/Tiles/Tile_4/Objects/Tree_South"), nullptr) << "hidden objects are not found by path";
  EXPECT_NE(At("TileMap/Tiles/Tile_4/Storage/Zone"), nullptr);
  EXPECT_NE(At("TileMap/Tiles/Tile_4/Fog/Cell"), nullptr);
  EXPECT_NE(At("TileMap/Tiles/Tile_6/Storage"), nullptr);
  EXPECT_EQ(At("TileMap/Tiles/Tile_6/Storage/Zone"), nullptr);
  EXPECT_EQ(At("TileMap/Tiles/Tile_24/Fog/Cell"), nullptr) << "the start's tile is open";

  State(4)->container->AddWithDelay({"Wood", 1}, 0.f);
  Step(1.f / 60.f);
  Step(0.5f);
  EXPECT_TRUE(State(4)->IsOpen());
  EXPECT_EQ(Counts(), "27/18/4");
  ASSERT_NE(At("TileMap/Tiles/Tile_4/Objects/Tree_South"), nullptr) << "grown in";
  EXPECT_EQ(At("TileMap/Tiles/Tile_4/Fog/Cell"), nullptr);

  // A reload (a restart loads the level again) starts from the authored defaults.
  LoadLevel();
  EXPECT_FALSE(State(4)->IsOpen());
  EXPECT_EQ(Counts(), "26/19/4");
}

// The treasure under the fog: the closed tile's Chest site shows its cross and takes no hit until
// the tile opens, then its normal look and its collider; the chest placed on the east ring tile is
// hidden while its tile stays closed.
TEST_F(BundledTilesTest, TreasureOnAClosedTileWaitsUnderItsCrossUntilTheTileOpens) {
  LoadLevel();
  const std::string site = "TileMap/Tiles/Tile_4/Objects/ChestSite_South";
  ASSERT_NE(At(site), nullptr) << "a dig site stays in view on its closed tile";
  EXPECT_NE(At(site + "/Cross"), nullptr);
  EXPECT_EQ(At(site + "/Root"), nullptr);
  ASSERT_NE(At(site)->GetComponent<dreeve::Collider>(), nullptr);
  EXPECT_FALSE(At(site)->GetComponent<dreeve::Collider>()->enabled()) << "no tool reaches it under the fog";
  EXPECT_EQ(At("TileMap/Tiles/Tile_27/Objects/Chest_East"), nullptr) << "hidden on its closed tile";
  EXPECT_FALSE(State(27)->IsOpen());

  State(4)->container->AddWithDelay({"Wood", 1}, 0.f);
  Step(1.f / 60.f);
  Step(0.5f);
  ASSERT_TRUE(State(4)->IsOpen());
  EXPECT_EQ(At(site + "/Cross"), nullptr);
  EXPECT_NE(At(site + "/Root/Mound"), nullptr);
  EXPECT_TRUE(At(site)->GetComponent<dreeve::Collider>()->enabled());
  EXPECT_EQ(At("TileMap/Tiles/Tile_27/Objects/Chest_East"), nullptr) << "another tile's chest stays hidden";
}

}  // namespace
}  // namespace Tiles::test
