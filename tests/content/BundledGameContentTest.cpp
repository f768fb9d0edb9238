// The bundled content folder (content/ in the repository) read through the program's own registry:
// every entry loads, every template and scene builds with its references resolved, the balance
// passes the authoring validation, the level scene wakes into a walkable level, and the game
// starts from the Boot scene into gameplay.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentCatalog.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UISystem.h"
#include "game/audio/AudioMixerProvider.h"
#include "game/audio/SoundContainer.h"
#include "game/audio/Sounds.h"
#include "game/combat/EnemyCharacterBrain.h"
#include "game/combat/EnemyDataComponent.h"
#include "game/foundation/components/LifetimeObject.h"
#include "game/foundation/ui/ClickButtonCommandTrigger.h"
#include "game/foundation/ui/UISounds.h"
#include "game/game_data/BalanceDataAsset.h"
#include "game/game_data/ConstantObject.h"
#include "game/game_data/MaterialObject.h"
#include "game/game_data/ResourceObject.h"
#include "game/game_data/ToolObject.h"
#include "game/game_data/validation/BalanceContentValidator.h"
#include "game/mining/MaterialInteractionObject.h"
#include "game/player/PlayerCharacterBrain.h"
#include "game/save_load/AutoSaveService.h"
#include "game/treasure/Chest.h"
#include "game/treasure/TreasurePlace.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

namespace dreeve::test {
namespace {

namespace H = TolvarGame::Balance::Halvern;

// Settings and templates are read from this one folder, so the layer checks below compare the
// templates with the project.json that lies beside them.
const std::filesystem::path kContent = std::filesystem::path(DREEVE_SOURCE_DIR) / "content";

// Fixture that opens the real catalog anew for each test. Tests that check wiring build objects
// under an inactive `Holder` and destroy it at the end; the last three load scenes through the
// catalog and step frames, so components wake and run.
class BundledGameContentTest : public EngineTest {
 protected:
  void SetUp() override {
    // The base set-up goes first because the lines below work through `engine`.
    EngineTest::SetUp();
    // A fatal failure here keeps the test body from running, so no test goes on with missing
    // layers. The collision settings read in `NoProjectileColliderMeetsTheZoneTriggers` are the
    // ones loaded by this call.
    ASSERT_TRUE(engine->System<PhysicsWorld>().LoadProjectSettings(kContent / "project.json"));
    catalog = &engine->System<ContentCatalog>();
    // The global registry is used, not one filled for these tests, so a component type the content
    // names but nobody registered there makes its template or scene fail.
    catalog->SetRegistry(TypeRegistry::Global());
    catalog->Open(kContent);
  }

  // The pointers aim into the catalog's own entries, so they are good only while the catalog stays
  // open and unchanged. The result keeps the order of `Entries()`, which the scene test compares
  // against a fixed list.
  std::vector<const CatalogEntry*> EntriesOf(CatalogEntryKind kind) const {
    std::vector<const CatalogEntry*> found;
    for (const CatalogEntry& e : catalog->Entries())
      if (e.kind == kind) found.push_back(&e);
    return found;
  }

  // An inactive holder: what is built under it exists with its references set, but nothing wakes.
  GameObject* Holder(const std::string& name) {
    GameObject* holder = GameObject::Create("[checking] " + name);
    // Deactivated before the caller gets it, so anything built below is inactive from the start.
    // The caller owns the holder and has to destroy it with `DestroyImmediate`.
    holder->SetActive(false);
    return holder;
  }

  // Borrowed from the engine's systems: the fixture neither creates nor deletes it.
  ContentCatalog* catalog = nullptr;
};

TEST_F(BundledGameContentTest, TheCatalogBootsTheBootSceneAndNamesWhatTheStartUpAsksFor) {
  const CatalogEntry* first = catalog->FirstScene();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->key, "Boot");
  // Each key is paired with its kind because a key alone proves little: a "Fiber" entry that was
  // an asset would be found, yet could not be instantiated as a template.
  const std::map<std::string, CatalogEntryKind> required = {
      {"TestScene_Creative", CatalogEntryKind::Scene},     {"GlobalDIContainer", CatalogEntryKind::Template},
      {"AnalyticService", CatalogEntryKind::Template},     {"GameplayHUDScreen", CatalogEntryKind::Template},
      {"PrivacyPolicyPopup", CatalogEntryKind::Template},  {"Fiber", CatalogEntryKind::Template},
      {"NonInteractableFiber", CatalogEntryKind::Template}};
  for (const auto& [key, kind] : required) {
    SCOPED_TRACE(key);
    const CatalogEntry* entry = catalog->FindEntry(key);
    // Fatal because the next line reads the entry. The first missing key therefore ends the test,
    // and keys later in the map's alphabetical order go unreported until it is added.
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->kind, kind);
  }
}

TEST_F(BundledGameContentTest, EveryAssetLoads) {
  const auto assets = EntriesOf(CatalogEntryKind::Asset);
  // With no entries the loop below would check nothing and the test would pass, so an empty list
  // is a failure of its own.
  ASSERT_FALSE(assets.empty());
  for (const CatalogEntry* entry : assets) {
    SCOPED_TRACE(entry->file);
    Asset* asset = nullptr;
    // The try sits inside the loop: one broken asset is reported under its file name by the trace,
    // and the remaining assets are still tried.
    try {
      asset = catalog->LoadAsset(entry->key);
    } catch (const ContentError& e) {
      ADD_FAILURE() << e.what();
      // After a failed load `asset` is still null, so the null check and the release are skipped
      // for this entry.
      continue;
    }
    ASSERT_NE(asset, nullptr);
    // Balances the `LoadAsset` of this round, so the loop does not hold on to every asset at once.
    catalog->Release(asset);
  }
}

TEST_F(BundledGameContentTest, EveryTemplateBuildsWithItsReferencesResolved) {
  const auto templates = EntriesOf(CatalogEntryKind::Template);
  ASSERT_FALSE(templates.empty());
  GameObject* holder = Holder("templates");
  for (const CatalogEntry* entry : templates) {
    SCOPED_TRACE(entry->file);
    try {
      // A template fails in either of two ways: a null result or a `ContentError`. Both are
      // non-fatal, so one run lists all the broken templates.
      EXPECT_NE(catalog->Instantiate(entry->key, holder->transform()), nullptr);
    } catch (const ContentError& e) {
      ADD_FAILURE() << e.what();
    }
  }
  // Takes every instance built above with it, since they are all its children.
  DestroyImmediate(holder);
}

TEST_F(BundledGameContentTest, EverySceneBuildsWithItsReferencesResolved) {
  const auto scenes = EntriesOf(CatalogEntryKind::Scene);
  std::vector<std::string> keys;
  for (const CatalogEntry* entry : scenes) keys.push_back(entry->key);
  // Both the set of scenes and their order are pinned: a scene added to the catalog, or moved in
  // it, has to be entered here too. The check is non-fatal, so the builds below still run.
  EXPECT_EQ(keys, (std::vector<std::string>{"Boot", "TestScene_Creative", "StressLevel_25", "StressLevel_35",
                                            "StressLevel_50"}));
  for (const CatalogEntry* entry : scenes) {
    SCOPED_TRACE(entry->file);
    // Collects the assets the loader takes for this scene. It is declared outside the try so that
    // they can be released even when the build throws halfway.
    std::vector<Ref<Asset>> holds;
    GameObject* holder = Holder(entry->key);
    try {
      ContentLoader loader(*catalog, &holds);
      // Declared after the loader, so it closes before the loader goes away. Building and
      // resolving both happen while the batch is open.
      ConstructionBatch batch;
      EXPECT_FALSE(loader.BuildScene(catalog->LoadJson(entry->key), entry->file, holder->transform()).empty());
      // A separate step after the whole scene is built, so a reference may name an object that
      // stands later in the scene file.
      loader.ResolveAll();
    } catch (const ContentError& e) {
      ADD_FAILURE() << e.what();
    }
    // The objects go before the assets they refer to are released. Both steps stand after the
    // catch, so a scene that failed to build is cleaned up as well.
    DestroyImmediate(holder);
    for (auto& a : holds) catalog->Release(a.Get());
  }
}

TEST_F(BundledGameContentTest, TheBalancePassesValidationWithOneStartingToolPerToolType) {
  auto op = catalog->LoadAssetsAsync<GameData::BalanceDataAsset>("Balance");
  // Blocks until the load is done. The exception is read only after this, because before
  // completion there is no final result to judge.
  const auto assets = op.WaitForCompletion();
  ASSERT_EQ(op.OperationException(), nullptr);
  std::vector<GameData::BalanceContentValidator::Loaded> loaded;
  std::map<H::ToolType, std::vector<std::string>> startingTools;
  std::vector<const H::MaterialObjectAsset*> materials;
  for (GameData::BalanceDataAsset* a : assets) {
    loaded.push_back({catalog->FindEntry(a->Key())->file, a});
    // The tool is declared and tested in one condition: assets that are not tools, and tools that
    // must be earned, add nothing to the map.
    if (const auto* tool = dynamic_cast<const H::ToolObjectAsset*>(a); tool && tool->RecordRef().IsAvailableFromStart())
      startingTools[tool->RecordRef().Type].push_back(tool->RecordRef().Id());
    if (const auto* material = dynamic_cast<const H::MaterialObjectAsset*>(a)) materials.push_back(material);
  }
  // Compared with an empty list instead of asking `empty()`, so a failure prints the validator's
  // messages.
  EXPECT_EQ(GameData::BalanceContentValidator::Validate(loaded), std::vector<std::string>{});

  // Indexing the map creates an empty list for a type nobody supplied, so a missing tool reads as
  // size 0 and fails cleanly, while two starting axes read as 2. `Unknown` is not in this list,
  // which keeps the count below meaningful.
  for (H::ToolType type : {H::ToolType::Axe, H::ToolType::Pickaxe, H::ToolType::Machete, H::ToolType::Shovel})
    EXPECT_EQ(startingTools[type].size(), 1u) << "tool type " << static_cast<int>(type);
  EXPECT_EQ(startingTools.count(H::ToolType::Unknown), 0u);

  // Every material's pieces are templates, and the coin weighs nothing.
  std::set<std::string> ids;
  for (const H::MaterialObjectAsset* m : materials) {
    SCOPED_TRACE(m->RecordRef().Id());
    ids.insert(m->RecordRef().Id());
    for (const std::string& key : {m->InteractablePrefabKey(), m->NonInteractablePrefabKey()}) {
      const CatalogEntry* entry = catalog->FindEntry(key);
      ASSERT_NE(entry, nullptr) << key;
      EXPECT_EQ(entry->kind, CatalogEntryKind::Template) << key;
    }
    if (m->RecordRef().Id() == H::MaterialObject::COIN_ID) {
      EXPECT_TRUE(m->RecordRef().IsPremium());
    }
  }
  // The premium check above runs only when the coin turns up. Without this line a balance with no
  // coin at all would pass.
  EXPECT_EQ(ids.count(H::MaterialObject::COIN_ID), 1u);
}

// The command assets of the mining, the buildings and the treasure, one of each class (a second asset of a class
// would be ignored).
TEST_F(BundledGameContentTest, TheCommandLabelLoadsOneAssetPerCommand) {
  auto op = catalog->LoadAssetsAsync("Command");
  const auto assets = op.WaitForCompletion();
  EXPECT_EQ(op.OperationException(), nullptr);
  // A multiset ignores load order but keeps duplicates: a second `SpawnChestCommand` asset makes
  // eleven names against the ten expected. A plain set would hide it.
  std::multiset<std::string> types;
  for (const Asset* asset : assets) types.insert(asset->TypeName());
  EXPECT_EQ(types, (std::multiset<std::string>{
                       "PickupMaterialsCommand", "SpawnDropLootCommand", "SpawnDropLootOppositePlayerCommand",
                       "SpawnMaterialCommand", "SpawnMaterialOppositePlayerCommand", "UpgradeToolCommand",
                       "PutMaterialsCommand", "TakeMaterialToPlayerCommand", "SpawnChestCommand", "OpenChestCommand"}));
}

// Every resource can be mined with a starting tool and drops pieces that lie, expire and are
// collected: its material's collectable template carries a piece with its collider and view, and a
// lifetime; its hit sound is a container with clips.
TEST_F(BundledGameContentTest, EveryResourceIsMinableWithAStartingToolAndDropsCollectablePieces) {
  auto op = catalog->LoadAssetsAsync<GameData::BalanceDataAsset>("Balance");
  const auto assets = op.WaitForCompletion();
  ASSERT_EQ(op.OperationException(), nullptr);
  // Power of the starting tool by type. Two starting tools of one type would overwrite each other
  // here; the balance validation test above holds them to one each.
  std::map<H::ToolType, int> startingPower;
  std::vector<const H::ResourceObjectAsset*> resources;
  for (GameData::BalanceDataAsset* a : assets) {
    if (const auto* tool = dynamic_cast<const H::ToolObjectAsset*>(a); tool && tool->RecordRef().IsAvailableFromStart())
      startingPower[tool->RecordRef().Type] = tool->RecordRef().Power;
    if (const auto* resource = dynamic_cast<const H::ResourceObjectAsset*>(a)) resources.push_back(resource);
  }
  ASSERT_GE(resources.size(), 4u);
  GameObject* holder = Holder("pieces");
  // Gathered over all resources and judged after the loop, since no single resource has to be
  // beyond the starting tools. With a starting power of 1, a resource that needs 2 sets it.
  bool beyondTheStartingTools = false;
  for (const H::ResourceObjectAsset* resource : resources) {
    const H::ResourceObject& record = resource->RecordRef();
    SCOPED_TRACE(record.Id());
    EXPECT_GT(record.MaterialCount, 0);
    // Has to be fatal and come before the lookup below: indexing with a missing type would insert
    // a power of 0, and the resource would then wrongly count as beyond the starting tools.
    ASSERT_EQ(startingPower.count(record.RequiredToolType), 1u);
    beyondTheStartingTools =
        beyondTheStartingTools || record.RequiredToolPower > startingPower[record.RequiredToolType];
    ASSERT_NE(record.Material.Get(), nullptr);
    // Built under the inactive holder, so the piece's lifetime component can be inspected without
    // the piece ever waking.
    GameObject* piece = catalog->Instantiate(record.Material->InteractablePrefabKey(), holder->transform());
    const auto* interaction = piece->GetComponent<Mining::MaterialInteractionObject>();
    ASSERT_NE(interaction, nullptr);
    EXPECT_NE(interaction->targetCollider.Get(), nullptr);
    EXPECT_NE(interaction->view.Get(), nullptr);
    EXPECT_NE(piece->GetComponent<Foundation::LifetimeObject>(), nullptr);
    EXPECT_EQ(piece->Layer(), LayerMask::NameToLayer("Material"));
    auto* sound = catalog->LoadAsset<Audio::SoundContainer>(resource->sound.key);
    EXPECT_FALSE(sound->AudioClips().empty());
    catalog->Release(sound);
  }
  EXPECT_TRUE(beyondTheStartingTools) << "one resource needs a stronger tool than the starting one";
  DestroyImmediate(holder);
}

// Every dig site, in the level and among the templates, has what its digging and its finish need
// (the finish would throw, a missing part would be logged and skipped), and the chest template is
// what a Chest site's chest must be: a `Chest` at the root with no id of its own (each chest gets a
// new one), a trigger, and a view whose animator holds "IsOpened", with both effects. A chest
// placed in the level has its id and its drop.
TEST_F(BundledGameContentTest, EveryDigSiteAndTheChestTemplateAreSetUp) {
  auto op = catalog->LoadAssetsAsync<GameData::BalanceDataAsset>("Balance");
  const auto assets = op.WaitForCompletion();
  ASSERT_EQ(op.OperationException(), nullptr);
  // Ids of the materials whose collectable template key is filled in. The drop check below looks
  // ids up here, so a drop of a material with no piece to spawn is caught.
  std::set<std::string> materialsWithPieces;
  bool shovel = false;
  for (GameData::BalanceDataAsset* a : assets) {
    if (const auto* m = dynamic_cast<const H::MaterialObjectAsset*>(a); m && !m->InteractablePrefabKey().empty())
      materialsWithPieces.insert(m->Id());
    if (const auto* tool = dynamic_cast<const H::ToolObjectAsset*>(a))
      shovel = shovel || (tool->RecordRef().IsAvailableFromStart() && tool->RecordRef().Type == H::ToolType::Shovel &&
                          tool->RecordRef().Power >= 1);
  }
  EXPECT_TRUE(shovel) << "a starting shovel digs the sites";
  // A fatal assertion inside the lambda returns from the lambda only, not from the test, so the
  // caller goes on to its next check after a null or empty drop.
  const auto dropsOnlyPieces = [&](const GameData::DropCollectionBalanceAsset* drop) {
    ASSERT_NE(drop, nullptr);
    ASSERT_FALSE(drop->RecordRef().DropMaterials.empty()) << drop->Id();
    // Each stack needs a positive amount and a known material: a stack of 0, or one naming a
    // material without pieces, fails with the drop's id in the message.
    for (const auto& stack : drop->RecordRef().DropMaterials) {
      EXPECT_GT(stack.Amount, 0) << drop->Id();
      EXPECT_EQ(materialsWithPieces.count(stack.MaterialId), 1u) << drop->Id() << " drops " << stack.MaterialId;
    }
  };

  GameObject* holder = Holder("sites");
  std::vector<Treasure::TreasurePlace*> sites;
  // Outlives the loader's block on purpose: the level is inspected to the end of the test, and its
  // assets are released only after the holder is destroyed.
  std::vector<Ref<Asset>> holds;
  {
    ContentLoader loader(*catalog, &holds);
    ConstructionBatch batch;
    loader.BuildScene(catalog->LoadJson("TestScene_Creative"), "TestScene_Creative", holder->transform());
    loader.ResolveAll();
  }
  // Counted now, before the templates are instantiated under the same holder, or their sites would
  // be counted as the level's. The `true` includes inactive objects, which everything under this
  // holder is.
  const std::size_t inTheLevel = holder->GetComponentsInChildren<Treasure::TreasurePlace>(true).size();
  EXPECT_GE(inTheLevel, 2u);
  // A chest placed in the level is saved by no spawner: it needs its own id and its own drop.
  const auto placed = holder->GetComponentsInChildren<Treasure::Chest>(true);
  EXPECT_GE(placed.size(), 1u);
  for (const Treasure::Chest* chest : placed) {
    SCOPED_TRACE(chest->gameObject()->Name());
    EXPECT_TRUE(chest->id.starts_with("Chest_")) << chest->id;
    dropsOnlyPieces(chest->Drop());
    EXPECT_NE(chest->View(), nullptr);
    EXPECT_FALSE(chest->OpenChestSound.key.empty());
  }
  // Every template joins the level under the one holder, so the search below finds the level's dig
  // sites and those hidden in templates in a single pass.
  for (const CatalogEntry* entry : EntriesOf(CatalogEntryKind::Template)) {
    GameObject* made = catalog->Instantiate(entry->key, holder->transform());
    (void)made;
  }
  // A list taken once. The loop below instantiates more chests under the same holder, and
  // iterating over a copy keeps that from disturbing it.
  for (auto* site : holder->GetComponentsInChildren<Treasure::TreasurePlace>(true)) sites.push_back(site);
  bool chestSite = false, materialsSite = false;
  for (Treasure::TreasurePlace* site : sites) {
    SCOPED_TRACE(site->gameObject()->Name());
    EXPECT_GE(site->maxHp, 1);
    ASSERT_NE(site->interactionCollider.Get(), nullptr);
    EXPECT_EQ(site->gameObject()->Layer(), LayerMask::NameToLayer("Interactable"));
    ASSERT_NE(site->view.Get(), nullptr);
    EXPECT_TRUE(site->view->IsSetUp());
    EXPECT_NE(site->view->viewPlaceHolder.Get(), nullptr);
    EXPECT_NE(site->view->viewRoot.Get(), nullptr);
    EXPECT_NE(site->view->crossView.Get(), nullptr);
    EXPECT_NE(catalog->FindEntry(site->view->viewPrefabReference.key), nullptr);
    ASSERT_NE(site->extraDropCollectionSpawner.Get(), nullptr);
    ASSERT_FALSE(site->extraDropCollectionSpawner->dropCollections.empty());
    for (const auto& drop : site->extraDropCollectionSpawner->dropCollections) dropsOnlyPieces(drop.Get());
    auto* sound = catalog->LoadAsset<Audio::SoundContainer>(site->sound.key);
    ASSERT_NE(sound, nullptr);
    EXPECT_FALSE(sound->AudioClips().empty());
    catalog->Release(sound);
    using Type = Treasure::TreasurePlace::TreasureType;
    // A site of type `None` needs no drop collection of its own and ends here; its extra drops
    // were already checked above, as they are for the other types.
    if (site->treasureType == Type::None) continue;
    dropsOnlyPieces(site->dropCollection.Get());
    materialsSite = materialsSite || site->treasureType == Type::Materials;
    // From here on the checks concern chest sites alone. The `materialsSite` flag is set before
    // this line because a materials site leaves the loop here.
    if (site->treasureType != Type::Chest) continue;
    chestSite = true;
    GameObject* chestObject = catalog->Instantiate(site->chestPrefab.key, holder->transform());
    ASSERT_NE(chestObject, nullptr);
    const auto* chest = chestObject->GetComponent<Treasure::Chest>();
    ASSERT_NE(chest, nullptr) << "the chest sits on the template's root";
    EXPECT_EQ(chest->id, "");
    const auto* trigger = chestObject->GetComponent<Collider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger());
    EXPECT_EQ(chestObject->Layer(), LayerMask::NameToLayer("Trigger"));
    EXPECT_FALSE(chest->OpenChestSound.key.empty());
    const Treasure::ChestView* view = chest->View();
    ASSERT_NE(view, nullptr);
    // Both durations are pinned exactly, so retiming the chest's animations in the template means
    // changing these two numbers as well.
    EXPECT_EQ(view->openAnimationLenghtMilliseconds, 500);
    EXPECT_EQ(view->hideAnimationLenghtMilliseconds, 300);
    EXPECT_NE(view->openChestVfx.Get(), nullptr);
    EXPECT_NE(view->groundedVfx.Get(), nullptr);
    ASSERT_NE(view->animator.Get(), nullptr);
    ASSERT_NE(view->animator->controller.Get(), nullptr);
    const auto& parameters = view->animator->controller->Parameters();
    // Name and type must match in the same parameter: an "IsOpened" that is not a Bool does not
    // count.
    EXPECT_TRUE(std::any_of(parameters.begin(), parameters.end(), [](const AnimatorParameter& p) {
      return p.name == "IsOpened" && p.type == AnimatorParameterType::Bool;
    }));
  }
  // Proves that the branches above were really taken: with no chest site in the content, none of
  // the chest template checks would have run.
  EXPECT_TRUE(chestSite);
  EXPECT_TRUE(materialsSite);
  DestroyImmediate(holder);
  for (auto& a : holds) catalog->Release(a.Get());
}

// The paths an input script clicks, below the UI root the views are parented to.
// An interaction zone fires for whatever body stands still in it and then pays from the player's
// backpack, so a stake that came to rest in a far tile's zone once bought that tile. No collider of
// a projectile may meet the zones' layer.
TEST_F(BundledGameContentTest, NoProjectileColliderMeetsTheZoneTriggers) {
  const int triggerLayer = LayerMask::NameToLayer("Trigger");
  // Stops the test when the layer name is unknown, as a negative index has no row in the collision
  // settings.
  ASSERT_GE(triggerLayer, 0);
  const PhysicsSettings& settings = engine->System<PhysicsWorld>().Settings();
  GameObject* holder = Holder("projectiles");
  int colliders = 0;
  for (const char* key : {"Projectile_Simple", "Projectile_Stake", "Projectile_Grenade"}) {
    SCOPED_TRACE(key);
    GameObject* projectile = catalog->Instantiate(key, holder->transform());
    ASSERT_NE(projectile, nullptr);
    // Searches the whole object tree, so a collider on a child with a layer of its own is tested
    // by that layer, not by the root's.
    for (const Collider* collider : projectile->GetComponentsInChildren<Collider>(true)) {
      ++colliders;
      EXPECT_FALSE(settings.LayersCollide(collider->gameObject()->Layer(), triggerLayer))
          << collider->gameObject()->Name() << " on layer " << LayerMask::LayerToName(collider->gameObject()->Layer());
    }
  }
  // The stake gives 1 + 2 + 1 and the bullet 1, together 5; the sum does not count on the grenade.
  // Without this floor, templates that had lost their colliders would pass.
  EXPECT_GE(colliders, 5) << "the stake's body, its two relays and pusher, the bullet's relay";
  DestroyImmediate(holder);
}

TEST_F(BundledGameContentTest, TheViewsHaveTheirControlsAtTheScriptedPaths) {
  struct Control {
    const char* view;
    const char* path;
    bool joystick;
  };
  // One row per control. The flag picks the component expected at the path: a `Joystick` when
  // true, a `Button` otherwise. A control that is moved or renamed in a view needs its row changed
  // along with the scripts.
  const Control controls[] = {
      {"PrivacyPolicyPopup", "AcceptButton", false},
      {"PrivacyPolicyPopup", "Links/PrivacyNoticeButton", false},
      {"PrivacyPolicyPopup", "Links/TermsOfServiceButton", false},
      {"GameplayHUDScreen", "RestartButton", false},
      {"GameplayHUDScreen", "WeaponButtons/SimpleWeaponButton", false},
      {"GameplayHUDScreen", "WeaponButtons/StakeGunButton", false},
      {"GameplayHUDScreen", "WeaponButtons/GrenadeWeaponButton", false},
      {"GameplayHUDScreen", "Joystick", true},
  };
  GameObject* root = Holder("UIRoot");
  // Both views are built before any path is looked up, because the rows above share them.
  for (const char* view : {"PrivacyPolicyPopup", "GameplayHUDScreen"}) {
    GameObject* instance = catalog->Instantiate(view, root->transform());
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->Name(), view);  // the name the click paths start with
  }
  for (const Control& c : controls) {
    SCOPED_TRACE(std::string(c.view) + "/" + c.path);
    // The path is walked in two steps, view first and control second, so a failure tells a missing
    // view from a missing control.
    Transform* view = root->transform()->Find(c.view);
    ASSERT_NE(view, nullptr);
    Transform* control = view->Find(c.path);
    ASSERT_NE(control, nullptr);
    if (c.joystick)
      EXPECT_NE(control->gameObject()->GetComponent<Joystick>(), nullptr);
    else
      EXPECT_NE(control->gameObject()->GetComponent<Button>(), nullptr);
  }
  DestroyImmediate(root);
}

// The mixer the audio service loads, with the two groups and the two volumes it sets, and a
// container with clips for every fixed sound key.
TEST_F(BundledGameContentTest, TheMixerHasBothGroupsAndVolumesAndEveryFixedSoundKeyHasClips) {
  using Audio::AudioMixerProvider;
  auto* mixer = catalog->LoadAsset<AudioMixer>(AudioMixerProvider::AUDIO_MIXER_KEY);
  const std::pair<std::string_view, std::string_view> groups[] = {
      {AudioMixerProvider::AUDIO_MIXER_MUSIC_KEY, AudioMixerProvider::MUSIC_VOLUME_KEY},
      {AudioMixerProvider::AUDIO_MIXER_SOUNDS_KEY, AudioMixerProvider::SOUND_VOLUME_KEY}};
  for (const auto& [group, parameter] : groups) {
    SCOPED_TRACE(std::string(group));
    AudioMixerGroup* found = mixer->FindMatchingGroup(group);
    ASSERT_NE(found, nullptr);
    // The name is compared as well, so a group found by a looser match than the exact name does
    // not pass.
    EXPECT_EQ(found->name(), group);
    const auto& parameters = mixer->exposedParameters();
    const auto it = std::find_if(parameters.begin(), parameters.end(),
                                 [&](const ExposedParameter& p) { return p.name == parameter; });
    // Fatal because the next line reads through the iterator. A volume parameter must exist and
    // also belong to its own group, or the music setting would turn down the sounds.
    ASSERT_NE(it, parameters.end()) << parameter;
    EXPECT_EQ(it->group, found) << parameter << " sets the volume of another group";
  }
  catalog->Release(mixer);

  using Audio::Sounds;
  using TolvarSDK::UISystem::Audio::UISounds;
  // The keys are listed by hand: a new constant in `Sounds` or `UISounds` is covered only once it
  // is added here.
  for (std::string_view key : {Sounds::MATERIAL_IN, Sounds::MATERIAL_OUT, Sounds::COLLECT, Sounds::MAIN_THEME_MUSIC,
                               Sounds::COIN_CHANGE, Sounds::TILE_OPEN, Sounds::CHEST_OPEN, Sounds::CHEST_DROP,
                               Sounds::TOOL_UPGRADE, UISounds::POPUP_OPEN, UISounds::BUTTON_CLICK}) {
    SCOPED_TRACE(std::string(key));
    auto* container = catalog->LoadAsset<Audio::SoundContainer>(key);
    ASSERT_FALSE(container->AudioClips().empty());
    for (const auto& clip : container->AudioClips()) EXPECT_TRUE(clip) << "an empty slot";
    catalog->Release(container);
  }
}

// Every button of the views plays the click sound through the UI's click command.
TEST_F(BundledGameContentTest, EveryButtonOfTheViewsRunsTheClickCommand) {
  GameObject* root = Holder("UIRoot");
  for (const char* view : {"PrivacyPolicyPopup", "GameplayHUDScreen"}) {
    GameObject* instance = catalog->Instantiate(view, root->transform());
    for (Button* button : instance->GetComponentsInChildren<Button>(true)) {
      SCOPED_TRACE(std::string(view) + ": " + button->gameObject()->Name());
      auto* trigger = button->GetComponent<Foundation::ClickButtonCommandTrigger>();
      ASSERT_NE(trigger, nullptr);
      // Exactly one call, checked before index 0 is read. A second call would fail here too, even
      // if the first were right.
      ASSERT_EQ(button->authoredOnClick().Calls().size(), 1u);
      EXPECT_EQ(button->authoredOnClick().Calls()[0].method, "Execute");
      // The target must be the trigger on this same button; one wired to another button's trigger
      // has the right method name but fails here.
      EXPECT_EQ(button->authoredOnClick().Calls()[0].target.Get(), trigger);
    }
  }
  DestroyImmediate(root);
}

TEST_F(BundledGameContentTest, TheLevelWakesOnAWalkableFloorAndArmsItsAutoSave) {
  // Unlike the holder tests, this loads the scene as the active one, so its components wake.
  Scene* scene = catalog->LoadScene("TestScene_Creative");
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->Name(), "TestScene_Creative");
  ASSERT_NE(GameObject::Find("LEVEL_DI_CONTAINER"), nullptr);
  GameObject* player = GameObject::Find("Player");
  ASSERT_NE(player, nullptr);
  auto* autoSave = GameObject::Find("AutoSaveService")->GetComponent<SaveLoad::AutoSaveService>();
  ASSERT_NE(autoSave, nullptr);
  // Read before any frame has run, so the check after the steps shows that arming happens during
  // those frames and not at load.
  EXPECT_FALSE(autoSave->CanInvokeSave());

  // Two frames of 0.125 s, a quarter of a second in all, within which the agent has to be on the
  // mesh and the auto-save armed.
  Step(0.125f, 2);
  auto* agent = player->GetComponent<NavMeshAgent>();
  ASSERT_NE(agent, nullptr);
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_TRUE(autoSave->CanInvokeSave());
}

// The whole start-up on the bundled content, as the program runs it (consent, balance, progress,
// the level and its scope, the HUD, the pools, the player), then a little play: walking, a pause
// that saves, and a restart.
TEST_F(BundledGameContentTest, TheGameStartsFromTheBootSceneIntoGameplayAndPlays) {
  const dreeve::test::TempFolder data("dreeve-bundled");
  // Set before the Boot scene loads, so the run starts without earlier preferences or saves and
  // writes its own into the temporary folder.
  engine->Info().persistentDataPath = data.Path().string();
  {
    LogCapture log;
    constexpr float dt = 1.f / 60.f;
    // Tests the condition before each frame and once more after the last, so it runs no frame when
    // the condition already holds and does not miss one met by the final frame.
    const auto stepUntil = [&](int frames, auto&& done) {
      for (int frame = 0; frame < frames && !done(); ++frame) Step(dt);
      return done();
    };
    ASSERT_NE(catalog->LoadScene("Boot"), nullptr);
    // 120 frames at 60 per second allow 2 s for the popup; the wait for the HUD below allows 300,
    // which is 5 s.
    ASSERT_TRUE(stepUntil(120, [] { return GameObject::Find("UIRoot/PrivacyPolicyPopup/AcceptButton") != nullptr; }))
        << "the consent popup never showed";
    Step(dt, 5);
    EXPECT_EQ(engine->ActiveScene().Name(), "Boot");  // nothing goes on before consent
    ASSERT_TRUE(GameObject::Find("UIRoot/PrivacyPolicyPopup/AcceptButton")->GetComponent<Button>()->Click());

    ASSERT_TRUE(stepUntil(300, [] { return GameObject::Find("UIRoot/GameplayHUDScreen") != nullptr; }))
        << "gameplay never showed its HUD";
    Step(dt, 30);
    EXPECT_EQ(engine->ActiveScene().Name(), "TestScene_Creative");
    EXPECT_TRUE(std::filesystem::exists(data / "Preferences.json"));
    for (const char* pool : {"ObjectPool_Fiber", "ObjectPool_NonInteractableFiber"}) {
      GameObject* root = GameObject::Find(pool);
      ASSERT_NE(root, nullptr) << pool;
      EXPECT_EQ(root->transform()->childCount(), 20) << pool;
    }
    // A `Ref` and not a raw pointer, because it reads as false once the player is destroyed. The
    // restart check below depends on that.
    Ref<GameObject> player = GameObject::Find("Player");
    ASSERT_TRUE(player);
    ASSERT_NE(player->GetComponent<Player::PlayerCharacterBrain>(), nullptr);
    EXPECT_TRUE(player->GetComponent<NavMeshAgent>()->isOnNavMesh());
    // The starting weapon's view hangs in the right hand.
    ASSERT_EQ(player->transform()->Find("Rig/RightHand")->childCount(), 1);
    EXPECT_EQ(player->transform()->Find("Rig/RightHand")->GetChild(0)->gameObject()->Name(), "WeaponView_Simple");

    // The HUD's joystick walks the player forward (+z).
    const Vector3 start = player->transform()->Position();
    EXPECT_EQ(engine->System<UISystem>().HoldJoystick(Vector2(0, 1)), 1);
    Step(dt, 30);
    engine->System<UISystem>().HoldJoystick(Vector2(0, 0));
    // 30 frames are half a second, so more than 1 unit of travel asks for an average above 2 units
    // per second.
    EXPECT_GT(player->transform()->Position().z, start.z + 1.f);

    // The level armed the auto-save: a pause writes the main save.
    engine->SetPause(true);
    // No frame is stepped between pause and resume, so the save file has to be written within
    // these two calls.
    engine->SetPause(false);
    EXPECT_TRUE(std::filesystem::exists(data / "MainSave.save"));

    // Restart: the level loads again with a new player; the HUD stays.
    GameObject* hud = GameObject::Find("UIRoot/GameplayHUDScreen");
    ASSERT_TRUE(GameObject::Find("UIRoot/GameplayHUDScreen/RestartButton")->GetComponent<Button>()->Click());
    // Both halves are needed. The old player still exists just after the click, so looking only
    // for a player with a brain would succeed at once, before the restart had done anything.
    ASSERT_TRUE(stepUntil(300, [&] {
      GameObject* again = GameObject::Find("Player");
      return !player && again != nullptr && again->GetComponent<Player::PlayerCharacterBrain>() != nullptr;
    })) << "the restart brought no new player";
    Step(dt, 30);
    // Compares the object itself, not just its name: a HUD rebuilt by the restart would be found
    // at the same path but at another address.
    EXPECT_EQ(GameObject::Find("UIRoot/GameplayHUDScreen"), hud);
    EXPECT_TRUE(GameObject::Find("Player")->GetComponent<NavMeshAgent>()->isOnNavMesh());

    // Silent by default, every play recorded: the accept and restart clicks, and the level's start
    // sound and its first enemy's idle loop at each of its two loads, all in the group "Sounds" at
    // -80 dB.
    std::vector<std::string> clips;
    for (const AudioPlay& play : engine->System<AudioSystem>().Plays()) {
      clips.push_back(play.clip);
      EXPECT_EQ(play.group, "Sounds") << play.clip;
      EXPECT_FLOAT_EQ(play.groupVolume, -80.f) << play.clip;
    }
    // Compared as an ordered list: the first three plays belong to the first load and the last
    // three to the restart. Any new sound on this route has to be entered here in its place.
    EXPECT_EQ(clips, (std::vector<std::string>{"Clip_ButtonClick", "Clip_LevelStart", "Clip_EnemyIdleLoop",
                                               "Clip_ButtonClick", "Clip_LevelStart", "Clip_EnemyIdleLoop"}));

    // Runs inside the block where `log` is alive and covers everything since Boot, so a single
    // Error line anywhere in the start-up or play fails the test and prints its message.
    for (const LogEntry& entry : log.Entries()) EXPECT_NE(entry.level, LogLevel::Error) << entry.message;
    engine->NotifyQuit();
  }
  // The engine goes while the temporary folder still exists, as `data` is declared outside the
  // block and destroyed after this. Nothing after this line may use `engine`.
  engine.reset();
}

// The level's fight keeps to its corner: its enemies spawn by the spawner (whose position the
// template's home names), wander, and never come within the stake gun's reach (10) of where the
// scripted run mines, nor do they see (7) the player there.
TEST_F(BundledGameContentTest, TheLevelsEnemiesSpawnAndWanderOutOfReachOfTheMining) {
  const dreeve::test::TempFolder data("dreeve-bundled-enemies");
  engine->Info().persistentDataPath = data.Path().string();
  constexpr float dt = 1.f / 60.f;
  const auto stepUntil = [&](int frames, auto&& done) {
    for (int frame = 0; frame < frames && !done(); ++frame) Step(dt);
    return done();
  };
  ASSERT_NE(catalog->LoadScene("Boot"), nullptr);
  ASSERT_TRUE(stepUntil(120, [] { return GameObject::Find("UIRoot/PrivacyPolicyPopup/AcceptButton") != nullptr; }));
  ASSERT_TRUE(GameObject::Find("UIRoot/PrivacyPolicyPopup/AcceptButton")->GetComponent<Button>()->Click());
  // The outcome is not tested here; the next line looks for the HUD again and stops the test if it
  // never came.
  stepUntil(300, [] { return GameObject::Find("UIRoot/GameplayHUDScreen") != nullptr; });
  ASSERT_NE(GameObject::Find("UIRoot/GameplayHUDScreen"), nullptr) << "gameplay never showed its HUD";
  GameObject* spawner = GameObject::Find("Combat/EnemySpawner");
  ASSERT_NE(spawner, nullptr);
  const Vector3 home = spawner->transform()->Position();

  // Where the run's player stands and walks while it mines, with the resources it mines.
  const Vector3 miningMin(-9, 0, -1), miningMax(10, 0, 8);
  // Ground distance from a point to the mining rectangle, ignoring height; a point inside gives 0.
  // For (20, 0, 20), dx is max(-29, 0, 10) = 10 and dz is max(-21, 0, 12) = 12, so the distance is
  // about 15.6.
  const auto distanceToMining = [&](Vector3 p) {
    const float dx = std::max({miningMin.x - p.x, 0.f, p.x - miningMax.x});
    const float dz = std::max({miningMin.z - p.z, 0.f, p.z - miningMax.z});
    return std::sqrt(dx * dx + dz * dz);
  };
  // Where each enemy stood when first sampled. Entries are never removed, so its size counts all
  // the enemies seen so far, dead ones included.
  std::map<const GameObject*, Vector3> firstSeen;
  float nearest = 1e9f, farthestWalk = 0;
  int seenBy5s = 0;
  bool walkedBy5s = false;
  // 2400 frames, or 40 s of play. Counting from 1 makes `frame` the number of frames already
  // stepped.
  for (int frame = 1; frame <= 40 * 60; ++frame) {
    Step(dt);
    // Samples every 15th frame, four times a second; what happens between samples is not seen. The
    // 5 s mark, frame 300, is a multiple of 15, so the check at the end of the loop is reached.
    if (frame % 15 != 0) continue;
    // Collected afresh for each sample, since enemies spawn and may disappear while the level
    // runs.
    std::vector<Combat::EnemyCharacterBrain*> enemies;
    for (GameObject* root : engine->ActiveScene().RootObjects())
      for (Combat::EnemyCharacterBrain* enemy : root->GetComponentsInChildren<Combat::EnemyCharacterBrain>())
        enemies.push_back(enemy);
    for (Combat::EnemyCharacterBrain* enemy : enemies) {
      const GameObject* object = enemy->gameObject();
      const Vector3 at = object->transform()->Position();
      // `emplace` reports true only for an object not yet in the map, so the home position is
      // checked once per enemy, at its first sighting.
      if (firstSeen.emplace(object, at).second) {
        EXPECT_EQ(object->GetComponent<Combat::EnemyDataComponent>()->SpawnerPosition, home)
            << "the template's home is not where the level's spawner stands";
      }
      // A dead enemy no longer counts for distance or wandering, but it has already been entered
      // in `firstSeen`.
      if (enemy->State()->IsDead()) continue;
      nearest = std::min(nearest, distanceToMining(at));
      // The straight line from the first sighting, not the length of the path, so an enemy that
      // circles back counts as having walked little.
      const float walked = Math::Distance(at, firstSeen[object]);
      farthestWalk = std::max(farthestWalk, walked);
      if (frame <= 5 * 60) walkedBy5s = walkedBy5s || walked > 1.f;
    }
    if (frame == 5 * 60) seenBy5s = static_cast<int>(firstSeen.size());
  }
  // Also guards the distance check below: with no enemies at all, `nearest` would keep its huge
  // starting value and pass.
  EXPECT_GE(seenBy5s, 2) << "enemies spawned by 5 s";
  EXPECT_TRUE(walkedBy5s) << "no enemy wandered by 5 s";
  // An exact count over the full 40 s: a slow spawner that has not reached its cap fails, and so
  // does an eleventh enemy.
  EXPECT_EQ(firstSeen.size(), 10u) << "the spawner's cap";
  // Staying beyond 10 also covers the enemies' shorter sight of 7, so one comparison serves both
  // limits.
  EXPECT_GT(nearest, 10.f) << "an enemy came within the stake gun's reach of the mining";
}

}  // namespace
}  // namespace dreeve::test
