// The map bake on a scene loaded from content: what the tiles capture, leave alone and free, a
// rebake, the holder of freed objects, the bake's log, and a baked scene written back in the
// content format that loads again as it was baked.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/ContentCatalog.h"
#include "engine/content/SceneWriter.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/tiles/TileId.h"
#include "game/tiles/TileInteractableObjects.h"
#include "game/tiles/TileMap.h"
#include "game/tiles/TileMapEditor.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

namespace Tiles::test {
namespace {

using TolvarGames::TileMapSystem::TileMap;
using TolvarGames::TileMapSystem::TileMapEditor;

constexpr const char* kScene = R"({"objects": [
  {"name": "TileMap", "components": [
    {"type": "TileMapId", "id": "TileMap_Bake"},
    {"type": "TileMap"},
    {"type": "TileMapEditor"}],
   "children": [
    {"name": "Tile_A", "components": [{"type": "TileId"}, {"type": "Tile"}], "children": [
      {"name": "Objects", "layer": 8, "components": [
        {"type": "BoxCollider", "enabled": false, "isTrigger": true, "center": [0, 1, 0], "size": [4, 2, 4]},
        {"type": "TileInteractableObjects", "mask": 256, "manualAdded": [{"ref": "Loose/Manual"}]}]}]},
    {"name": "Tile_B", "position": [10, 0, 0], "components": [{"type": "TileId"}, {"type": "Tile"}], "children": [
      {"name": "Objects", "components": [
        {"type": "BoxCollider", "enabled": false, "isTrigger": true, "center": [0, 1, 0], "size": [4, 2, 4]},
        {"type": "TileInteractableObjects", "mask": 256}]}]}]},
  {"name": "Loose", "children": [
    {"name": "Tree", "layer": 8, "position": [1, 0, 1],
     "components": [{"type": "SphereCollider", "radius": 0.5}, {"type": "ResourceObject"}]},
    {"name": "Ignored", "layer": 8, "position": [-1, 0, 1],
     "components": [{"type": "SphereCollider", "radius": 0.5}, {"type": "ResourceObject"}, {"type": "IgnoreTileBaking"}]},
    {"name": "Manual", "layer": 8, "position": [0, 0, -1],
     "components": [{"type": "SphereCollider", "radius": 0.5}, {"type": "ResourceObject"}]},
    {"name": "Far", "layer": 8, "position": [10.5, 0, 0],
     "components": [{"type": "SphereCollider", "radius": 0.5}, {"type": "ResourceObject"}]},
    {"name": "Elsewhere", "layer": 8, "position": [5, 0, 0],
     "components": [{"type": "SphereCollider", "radius": 0.5}, {"type": "ResourceObject"}]},
    {"name": "Wall", "layer": 8, "position": [-2.5, 0, 0],
     "components": [{"type": "BoxCollider", "size": [1, 2, 8]}, {"type": "ResourceObject"}]}]}
]})";

class TileBakeTest : public dreeve::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    std::filesystem::create_directories(folder.Path() / "scenes");
    std::ofstream(folder.Path() / "catalog.json")
        << R"({"entries": [{"key": "Bake", "kind": "scene", "file": "scenes/Bake.json"}]})";
    std::ofstream(folder.Path() / "scenes/Bake.json") << kScene;
    Load();
  }

  void Load() {
    auto& catalog = engine->System<dreeve::ContentCatalog>();
    catalog.Open(folder.Path());
    scene = catalog.LoadScene("Bake");
    document = dreeve::OrderedJson::parse(*dreeve::Files::ReadAllText(folder.Path() / "scenes/Bake.json"));
    writer = std::make_unique<dreeve::SceneWriter>(dreeve::TypeRegistry::Global(), catalog);
    writer->Remember(*scene, document);
  }
  /// A fresh engine on the same content folder.
  void Reload() {
    writer.reset();
    engine.reset();
    engine = std::make_unique<dreeve::Engine>();
    Load();
  }

  static dreeve::GameObject* At(const std::string& path) { return dreeve::GameObject::Find(path); }
  static std::string ParentOf(const std::string& path) {
    dreeve::GameObject* go = At(path);
    return go != nullptr && go->Parent() != nullptr ? go->Parent()->Name() : std::string("(none)");
  }
  static TileMapEditor* Editor() { return At("TileMap")->GetComponent<TileMapEditor>(); }
  static std::vector<std::string> Listed(const std::string& tile) {
    std::vector<std::string> names;
    for (const auto& c :
         At("TileMap/" + tile + "/Objects")->GetComponent<TileInteractableObjects>()->interactableComponents)
      names.push_back(c.Get() != nullptr ? c->gameObject()->Name() : "(gone)");
    return names;
  }

  dreeve::test::TempFolder folder{"dreeve-tile-bake"};
  dreeve::Scene* scene = nullptr;
  dreeve::OrderedJson document;
  std::unique_ptr<dreeve::SceneWriter> writer;
};

TEST_F(TileBakeTest, TheBakeCapturesWhatStandsInEachZoneAndLeavesTheRestAlone) {
  dreeve::LogCapture log;
  Editor()->Bake();
  EXPECT_EQ(ParentOf("TileMap/Tile_A/Objects/Tree"), "Objects");
  EXPECT_EQ(ParentOf("TileMap/Tile_B/Objects/Far"), "Objects");
  // Marked objects and manual ones stay where they are; a large collider reaching into the zone
  // from outside is not captured (its position lies outside the zone).
  EXPECT_EQ(ParentOf("Loose/Ignored"), "Loose");
  EXPECT_EQ(ParentOf("Loose/Manual"), "Loose");
  EXPECT_EQ(ParentOf("Loose/Elsewhere"), "Loose");
  EXPECT_EQ(ParentOf("Loose/Wall"), "Loose");
  // The manual object stands in the zone too: listed once. Tile A's zone is on a captured layer
  // itself: the tile never captures its own object.
  EXPECT_EQ(ParentOf("TileMap/Tile_A/Objects"), "Tile_A");
  EXPECT_THAT(Listed("Tile_A"), ::testing::ElementsAre("Tree", "Manual"));
  EXPECT_THAT(Listed("Tile_B"), ::testing::ElementsAre("Far"));
  EXPECT_EQ(At("TileMap/FreeObjects"), nullptr) << "an empty holder is removed";
  const auto* map = At("TileMap")->GetComponent<TileMap>();
  ASSERT_EQ(map->tiles.size(), 2u);
  // The map's bake renumbers the tiles' id components (the tile's own link to it is its own bake's).
  EXPECT_EQ(map->tiles[1]->GetComponent<TolvarGames::TileMapSystem::TileId>()->Id(), "Tile_1");
  EXPECT_EQ(log.Count(dreeve::LogLevel::Info, "[TileMap] Baking: Done"), 1);
  EXPECT_EQ(log.Count(dreeve::LogLevel::Info, "[TileMap] Validation: Success!"), 1);
}

TEST_F(TileBakeTest, ARebakeFreesFirstAndCapturesAgain) {
  Editor()->Bake();
  At("TileMap/Tile_B/Objects/Far")->transform()->SetPosition(dreeve::Vector3(20, 0, 20));
  Editor()->Bake();
  EXPECT_EQ(ParentOf("TileMap/Tile_A/Objects/Tree"), "Objects") << "still in its zone: back under its tile";
  EXPECT_EQ(ParentOf("TileMap/FreeObjects/Far"), "FreeObjects") << "out of every zone: left in the holder";
  EXPECT_TRUE(Listed("Tile_B").empty());

  // Without validation the bake logs only that it is done.
  Editor()->validateAfterBake = false;
  dreeve::LogCapture log;
  Editor()->Bake();
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].message, "[TileMap] Baking: Done");
}

TEST_F(TileBakeTest, ABakedSceneWrittenBackLoadsAsItWasBaked) {
  Editor()->Bake();
  const dreeve::OrderedJson baked = writer->Write(*scene, "scenes/Bake.json");
  EXPECT_FALSE(dreeve::SceneWriter::SameContent(baked, document));
  ASSERT_TRUE(
      dreeve::Files::WriteAllTextAtomic(folder.Path() / "scenes/Bake.json", dreeve::SceneWriter::Format(baked)));

  Reload();
  EXPECT_EQ(ParentOf("TileMap/Tile_A/Objects/Tree"), "Objects");
  EXPECT_EQ(ParentOf("Loose/Manual"), "Loose");
  EXPECT_THAT(Listed("Tile_A"), ::testing::ElementsAre("Tree", "Manual"));
  const auto* map = At("TileMap")->GetComponent<TileMap>();
  ASSERT_EQ(map->tiles.size(), 2u);
  EXPECT_EQ(map->tiles[0]->GetComponent<TolvarGames::TileMapSystem::TileId>()->Id(), "Tile_0");
  const dreeve::Vector3 tree = At("TileMap/Tile_A/Objects/Tree")->transform()->Position();
  EXPECT_NEAR(tree.x, 1.f, 1e-5f);
  EXPECT_NEAR(tree.z, 1.f, 1e-5f);
  // Loaded again and written without a change, it is the same document; baking it again changes
  // nothing either.
  EXPECT_TRUE(dreeve::SceneWriter::SameContent(writer->Write(*scene, "scenes/Bake.json"), document));
  Editor()->Bake();
  EXPECT_TRUE(dreeve::SceneWriter::SameContent(writer->Write(*scene, "scenes/Bake.json"), document));
}

}  // namespace
}  // namespace Tiles::test
