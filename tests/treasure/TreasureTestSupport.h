#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/foundation/injection/AssetProviderService.h"
#include "game/game_flow/SceneLoader.h"
#include "game/player/PlayerCharacterBrain.h"
#include "game/treasure/Chest.h"
#include "game/treasure/ChestSpawnerService.h"
#include "game/treasure/TreasurePlace.h"
#include "game/treasure/TreasureStatistics.h"
#include "tests/mining/MiningTestSupport.h"

namespace Treasure::test {

/// The mining world with the treasure on top: a shovel of power 1, the dig and open sounds, loot
/// lists ("Drop_Extra": 1 Wood; "Drop_Loot": 3 Stone; "Drop_Chest": 3 Wood and 2 Stone), a
/// partly-dug object "PartlyDug", the chest template "Prefab_Chest" (a trigger on layer Trigger,
/// a view with an animator holding "IsOpened", 500 ms open and 300 ms hide), and the real asset
/// provider, scene loader, chest spawner and statistics in the container.
class TreasureTest : public Mining::test::MiningTest {
 protected:
  void SetUp() override {
    MiningTest::SetUp();
    Balance("Tool_Shovel", R"({"type": "ToolObjectAsset", "value": {"Id": "Shovel1", "Type": "Shovel", "Power": 1},
        "AnimationId": "Shovel", "ToolModel": "Shovel"})");
    DropList("Drop_Extra", R"({"MaterialId": "Wood", "Amount": 1})");
    DropList("Drop_Loot", R"({"MaterialId": "Stone", "Amount": 3})");
    DropList("Drop_Chest", R"({"MaterialId": "Wood", "Amount": 3}, {"MaterialId": "Stone", "Amount": 2})");
    Entry("Dig", "asset", R"({"type": "SoundContainer", "audioClips": [{"asset": "Clip"}], "delay": 0})");
    Entry("ChestOpen", "asset", R"({"type": "SoundContainer", "audioClips": [{"asset": "Clip"}], "delay": 0})");
    Entry("PartlyDug", "template", R"({"name": "PartlyDug"})");
    Entry("ChestAnimator", "asset", R"({"type": "AnimatorController",
        "parameters": [{"name": "IsOpened", "type": "Bool"}],
        "states": [{"name": "Closed", "clip": {"length": 1, "loop": true}}]})");
    ChestTemplate("Prefab_Chest", "");
  }
  void RegisterMoreServices(dreeve::ContainerBuilder& builder) override {
    builder.Register<Foundation::AssetProviderService, dreeve::IObjectResolver&>().As<Foundation::IAssetProvider>();
    builder.Register<GameFlow::SceneLoader>().As<GameFlow::ISceneLoader>();
    builder
        .Register<ChestSpawnerService, SaveLoad::IProgressService&, Foundation::IAssetProvider&,
                  GameData::IAssetBalance&, GameFlow::ISceneLoader&>()
        .As<IChestSpawnerService>()
        .AsSelf();
    builder.Register<TreasureStatistics>();
  }

  void DropList(const std::string& key, const std::string& stacks) {
    Balance(key, R"({"type": "DropCollectionBalanceAsset", "value": {"Id": ")" + key + R"(", "DropMaterials": [)" +
                     stacks + "]}}");
  }
  /// A chest template; `id` is its authored id (empty by default).
  void ChestTemplate(const std::string& key, const std::string& id) {
    Entry(key, "template",
          R"({"name": "Chest", "layer": 10, "components": [
        {"type": "BoxCollider", "center": [0, 0.5, 0], "size": [1, 1, 1], "isTrigger": true},
        {"type": "Chest", "id": ")" +
              id + R"(", "view": {"ref": "View#ChestView"}, "OpenChestSound": {"asset": "ChestOpen"}}],
      "children": [{"name": "View", "components": [
        {"type": "Animator", "controller": {"asset": "ChestAnimator"}},
        {"type": "ChestView", "openAnimationLenghtMilliseconds": 500, "hideAnimationLenghtMilliseconds": 300,
         "animator": {"ref": "View#Animator"}}]}]})");
  }

  /// Opens the content and gives the player the shovel too.
  void OpenTreasure() {
    Open();
    Equipment().AddTool("Shovel1");
  }

  /// The player: a kinematic body with a capsule and the player's brain (what chests recognise),
  /// seated in the characters factory.
  dreeve::GameObject* SeatRealPlayer(dreeve::Vector3 at) {
    dreeve::GameObject* body = dreeve::GameObject::Create("Player");
    body->SetLayer(6);
    body->transform()->SetPosition(at);
    auto* capsule = body->AddComponent<dreeve::CapsuleCollider>();
    capsule->SetCenter(dreeve::Vector3(0, 1, 0));
    capsule->SetRadius(0.4f);
    capsule->SetHeight(2);
    auto* rigidbody = body->AddComponent<dreeve::Rigidbody>();
    rigidbody->SetIsKinematic(true);
    rigidbody->SetUseGravity(false);
    seat.player = dreeve::Ref<Player::ICharacterBrain>(body->AddComponent<Player::PlayerCharacterBrain>());
    return body;
  }

  ChestSpawnerService& Spawner() { return Service<ChestSpawnerService>(); }
  TreasureStatistics& TreasureStats() { return Service<TreasureStatistics>(); }
  dreeve::Ref<GameData::DropCollectionBalanceAsset> DropAsset(const std::string& id) {
    return Balance().GetObjectAsset<GameData::DropCollectionBalanceAsset>(id);
  }

  /// Awaits a spawn to its end; the chest or null.
  Chest* Spawn(const std::string& id, dreeve::Vector3 at, const std::string& drop = "Drop_Chest",
               const std::string& key = "Prefab_Chest", bool sample = false) {
    auto task = Spawner().SpawnChest(id, key, at, dreeve::Quaternion(1, 0, 0, 0), DropAsset(drop), sample);
    for (int i = 0; i < 20 && !task.IsCompleted(); ++i) Step(kFrame);
    EXPECT_TRUE(task.IsCompleted());
    return task.IsCompleted() ? task.GetResult() : nullptr;
  }

  /// Every live object named `name` among the active scene's roots and their children.
  int CountObjects(const std::string& name) {
    int count = 0;
    for (dreeve::GameObject* root : engine->ActiveScene().RootObjects())
      for (dreeve::Transform* t : root->GetComponentsInChildren<dreeve::Transform>(true))
        if (t->gameObject()->Name() == name && !t->gameObject()->IsDestroying()) ++count;
    return count;
  }
  /// Units of the pieces out now, of one material.
  int Units(const std::string& material) {
    int units = 0;
    for (Mining::MaterialInteractionObject* piece : LiveBorrowedPieces())
      if (*piece->BalanceId() == material) units += piece->State().ValueInOnePiece;
    return units;
  }
};

}  // namespace Treasure::test
