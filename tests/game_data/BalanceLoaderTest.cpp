/*
 * Loads game balance from real JSON files and checks the records that end up in the store, or the
 * error that ends the load. A test writes its asset files, then a catalog that lists them, which
 * also opens the folder; only then can the loader pick out the entries with its label. Loading is
 * asynchronous, so the tests step frames until the task completes, and a failure comes out when
 * the result is taken. The loader fills the store it was given, and the fixture keeps that store
 * across loads.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/content/ContentCatalog.h"
#include "game/game_data/AddressableBalanceLoaderByLabel.h"
#include "game/game_data/BalanceAsset.h"
#include "game/game_data/ConstantObject.h"
#include "game/game_data/MaterialObject.h"
#include "game/game_data/ResourceObject.h"
#include "game/game_data/ToolObject.h"
#include "game/game_data/UpgradeChainBalanceObject.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/TempFolder.h"

namespace GameDataTest {
namespace {

using namespace TolvarGame::Balance::Halvern;

/// Real content files in a temporary folder, loaded through the engine's catalog.
class BalanceLoaderTest : public dreeve::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folder.
    folder = std::filesystem::temp_directory_path() / ("dreeve_balance_" + std::to_string(::getpid()) + "_" +
                                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run with the same name may have left behind.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    // The engine is torn down first, while the folder its catalog was opened on still exists.
    EngineTest::TearDown();
    std::filesystem::remove_all(folder);
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // catalog is opened. An existing file is overwritten.
  void Write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }
  /// Entries: key, file, labels (as JSON list text).
  void Catalog(const std::vector<std::tuple<std::string, std::string, std::string>>& entries) {
    std::string text = R"({"entries": [)";
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const auto& [key, file, labels] = entries[i];
      if (i > 0) text += ",";
      // Nothing is escaped: key and file must not contain quotes or backslashes, and labels goes
      // in as raw JSON. Coin gives {"key": "Coin", "kind": "asset", "file": "coin.json", "labels":
      // ["Balance"]}.
      text += R"({"key": ")" + key + R"(", "kind": "asset", "file": ")" + file + R"(", "labels": )" + labels + "}";
    }
    Write("catalog.json", text + "]}");
    dreeve::ContentCatalog::Current().Open(folder);
  }
  // For loads that should succeed: if the task has failed, GetResult throws and the test fails.
  // Tests that expect an error run the loader themselves.
  GameData::IAssetBalance* Load() {
    GameData::AddressableBalanceLoaderByLabel loader("Balance", *store);
    auto task = loader.LoadBalanceAsync();
    EXPECT_FALSE(task.IsCompleted());  // never in the frame that started it
    // Five frames at most, so a load that never finishes fails the next check and does not loop
    // forever.
    for (int i = 0; i < 5 && !task.IsCompleted(); ++i) Step(0.125f);
    EXPECT_TRUE(task.IsCompleted());
    return task.GetResult();
  }

  std::filesystem::path folder;
  std::shared_ptr<GameData::BalanceAsset> store = std::make_shared<GameData::BalanceAsset>();
  // Made together with the fixture, so it captures the whole test, not just the load.
  dreeve::LogCapture logs;
};

TEST_F(BalanceLoaderTest, LoadsTheLabelledAssetsInCatalogOrderWithReferencesByKey) {
  Write("constants.json", R"({"type": "ConstantObjectAsset", "value": {"Id": "Constants", "BackpackStart": 20,
      "BackpackImprove": 10, "MaterialLifetime": 30.5}})");
  Write("coin.json", R"({"type": "MaterialObjectAsset", "value": {"Id": "Coin"}, "hideItemInfo": true})");
  // Its catalog key differs from the first coin's but its Id is the same, and the store goes by
  // Id. Had this one won, BackpackUse would be 7.
  Write("coin2.json", R"({"type": "MaterialObjectAsset", "value": {"Id": "Coin", "BackpackUse": 7}})");
  // Refers to Price_Axe2, which the catalog lists after it, so a reference may point forward.
  Write("wood.json", R"({"type": "MaterialObjectAsset", "value": {"Id": "Wood", "BackpackUse": 1},
      "interactablePrefabRef": {"asset": "Price_Axe2"}})");
  // Two rows of the same material: they stay two entries in the list, but the price counts 3 + 1 =
  // 4 pieces.
  Write("price.json", R"({"type": "PriceBalanceObjectAsset", "value": {"Id": "Price_Axe2",
      "PriceMaterials": [{"MaterialId": "Wood", "Amount": 3}, {"MaterialId": "Wood", "Amount": 1}]}})");
  Write("axe.json", R"({"type": "ToolObjectAsset", "value": {"Id": "Axe1", "Type": "Pickaxe", "Power": 2,
      "NextLevelId": "Axe2", "Price": {"asset": "Price_Axe2"}}, "ToolModel": "Pickaxe", "AnimationId": "Shovel"})");
  Write("tree.json", R"({"type": "ResourceObjectAsset", "value": {"Id": "Tree", "Material": {"asset": "Wood"}}})");
  Write("chain.json", R"({"type": "UpgradeChainBalanceObjectAsset", "value": {"Id": "Mill",
      "Prices": [{"asset": "Price_Axe2"}]}, "Prefabs": [{"asset": "Price_Axe2"}]})");
  // Valid, but listed with no labels, so the loader must pass it by.
  Write("unlabelled.json", R"({"type": "MaterialObjectAsset", "value": {"Id": "Ghost"}})");
  Catalog({{"Constants", "constants.json", R"(["Balance"])"},
           {"Coin", "coin.json", R"(["Balance"])"},
           {"CoinCopy", "coin2.json", R"(["Balance"])"},
           {"Wood", "wood.json", R"(["Balance"])"},
           {"Price_Axe2", "price.json", R"(["Balance"])"},
           {"Axe1", "axe.json", R"(["Balance", "Tools"])"},
           {"Tree", "tree.json", R"(["Balance"])"},
           {"Mill", "chain.json", R"(["Balance"])"},
           {"Ghost", "unlabelled.json", "[]"}});

  auto* balance = Load();
  // The result is the store passed to the loader, not a new one.
  ASSERT_EQ(balance, store.get());
  EXPECT_EQ(logs.Count(dreeve::LogLevel::Warning, "Can't add balance object with id: Coin"), 1);
  EXPECT_EQ(store->GetObject<MaterialObject>("Coin")->BackpackUse, 0);  // the first in catalog order
  EXPECT_TRUE(store->GetObjectAsset<MaterialObjectAsset>("Coin")->HideItemInfo());
  EXPECT_FALSE(store->HasObject<MaterialObject>("Ghost"));

  auto constants = store->GetObject<ConstantObject>(ConstantObject::DEFAULT_KEY);
  ASSERT_TRUE(constants);
  EXPECT_EQ(constants->BackpackStart, 20);
  EXPECT_EQ(constants->MaterialLifetime, 30.5f);
  EXPECT_EQ(constants->LifeStart, 0);  // omitted: the declared default

  auto axe = store->GetObjectAsset<ToolObjectAsset>("Axe1");
  ASSERT_TRUE(axe);
  EXPECT_EQ(axe->RecordRef().Type, ToolType::Pickaxe);
  EXPECT_EQ(axe->ToolModel, GameData::ToolModel::Pickaxe);
  EXPECT_EQ(axe->AnimationId, GameData::MiningAnimation::Shovel);
  ASSERT_TRUE(axe->RecordRef().Price);
  EXPECT_EQ(axe->RecordRef().Price->RecordRef().PriceMaterials.size(), 2u);
  EXPECT_EQ(store->GetObject<ResourceObject>("Tree")->Material->Id(), "Wood");
  // tree.json gives no count, so 6 is the default.
  EXPECT_EQ(store->GetObject<ResourceObject>("Tree")->MaterialCount, 6);
  // The reference is read back as its key; here it names a price, and the load accepts that.
  EXPECT_EQ(store->GetObjectAsset<MaterialObjectAsset>("Wood")->InteractablePrefabKey(), "Price_Axe2");
  auto chain = store->GetObjectAsset<GameData::UpgradeChainBalanceObjectAsset>("Mill");
  EXPECT_EQ(chain->GetPrice(0)->Count(), 4);
  EXPECT_EQ(chain->GetPrefabKey(0), "Price_Axe2");
  // Eight entries carry the label, and the second coin was refused.
  EXPECT_EQ(store->Assets().size(), 7u);
}

TEST_F(BalanceLoaderTest, ReloadingEmptiesTheStoreFirst) {
  Write("constants.json", R"({"type": "ConstantObjectAsset", "value": {"Id": "Constants"}})");
  Write("coin.json", R"({"type": "MaterialObjectAsset", "value": {"Id": "Coin"}})");
  Catalog({{"Constants", "constants.json", R"(["Balance"])"}, {"Coin", "coin.json", R"(["Balance"])"}});
  auto stray = std::make_unique<MaterialObjectAsset>();
  stray->SetId("Stray");
  // The store gets a raw pointer and the test keeps ownership, so stray has to outlive its stay in
  // the store.
  store->AddAsset(stray.get());
  Load();
  EXPECT_FALSE(store->HasObject<MaterialObject>("Stray"));
  // If the store were not emptied, both records would meet themselves from the first load and log
  // a warning each, as a repeated Id does.
  Load();
  EXPECT_EQ(store->Assets().size(), 2u);
  EXPECT_EQ(logs.Count(dreeve::LogLevel::Warning), 0);
}

// The game cannot start without its constants (the backpack's capacity, a piece's lifetime): a
// balance without them is bad content, named at the load that met it.
TEST_F(BalanceLoaderTest, ABalanceWithoutItsConstantsRecordFailsTheLoadNamingWhereItIsMissing) {
  struct Case {
    const char* what;
    std::vector<std::tuple<std::string, std::string, std::string>> entries;
    std::string file;
    std::string path;
  };
  Write("coin.json", R"({"type": "MaterialObjectAsset", "value": {"Id": "Coin"}})");
  Write("unlabelled.json", R"({"type": "ConstantObjectAsset", "value": {"Id": "Constants"}})");
  Write("impostor.json", R"({"type": "MaterialObjectAsset", "value": {"Id": "Constants"}})");
  // A missing record is blamed on the catalog's list of entries, as no single file is at fault.
  // When a record of another type holds the id, the error points to that file and its Id.
  const Case cases[] = {
      {"none at all", {{"Coin", "coin.json", R"(["Balance"])"}}, "catalog.json", "entries"},
      {"one without the label",
       {{"Coin", "coin.json", R"(["Balance"])"}, {"Constants", "unlabelled.json", "[]"}},
       "catalog.json",
       "entries"},
      {"another kind of record under its id",
       {{"Coin", "coin.json", R"(["Balance"])"}, {"Constants", "impostor.json", R"(["Balance"])"}},
       "impostor.json",
       "value.Id"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Rewrites catalog.json and opens the folder again, so each row sees only its own entries.
    Catalog(c.entries);
    GameData::AddressableBalanceLoaderByLabel loader("Balance", *store);
    auto task = loader.LoadBalanceAsync();
    for (int i = 0; i < 5 && !task.IsCompleted(); ++i) Step(0.125f);
    ASSERT_TRUE(task.IsFaulted());
    try {
      (void)task.GetResult();
      ADD_FAILURE() << "no error";
    } catch (const dreeve::ContentError& e) {
      EXPECT_EQ(e.File(), c.file);
      EXPECT_EQ(e.Path(), c.path);
      // The message must quote the id that is missing, whichever file is blamed.
      EXPECT_NE(e.Message().find("\"Constants\""), std::string::npos) << e.what();
    } catch (const std::exception& e) {
      ADD_FAILURE() << "not a content error: " << e.what();
    }
  }
}

TEST_F(BalanceLoaderTest, BadContentFailsTheLoadNamingTheFileAndField) {
  // None of these catalogs has a constants record, yet the errors name bad.json: a fault in a file
  // is reported ahead of the missing constants.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"type": "ToolObjectAsset", "value": {"Id": "Axe1", "Type": "Hammer"}})", "value.Type"},
      {R"({"type": "ToolObjectAsset", "value": {"Id": "Axe1", "Power": "strong"}})", "value.Power"},
      {R"({"type": "ToolObjectAsset", "value": {"Id": "Axe1", "Price": {"asset": "Missing"}}})", "value.Price"},
      {R"({"type": "ToolObjectAsset", "value": {"Id": "Axe1", "Colour": 3}})", "value"},
      {R"({"type": "ToolObjectAsset", "value": 5})", "value"},
  };
  for (const auto& [text, field] : cases) {
    SCOPED_TRACE(text);
    Write("bad.json", text);
    Catalog({{"Axe1", "bad.json", R"(["Balance"])"}});
    GameData::AddressableBalanceLoaderByLabel loader("Balance", *store);
    auto task = loader.LoadBalanceAsync();
    for (int i = 0; i < 5 && !task.IsCompleted(); ++i) Step(0.125f);
    ASSERT_TRUE(task.IsFaulted());
    try {
      (void)task.GetResult();
    } catch (const dreeve::ContentError& e) {
      EXPECT_EQ(e.File(), "bad.json");
      // The field only has to occur in the path, so an error may point deeper, for example below
      // "value".
      EXPECT_NE(e.Path().find(field), std::string::npos) << e.what();
    }
    // Holds after each row: a failed load leaves nothing half filled.
    EXPECT_TRUE(store->Assets().empty());
  }
}

// The table of bad input of a balance file: each row fails the balance's load with an error naming
// the file and the field, or loads; none crashes, blocks or reads outside the content folder, and a
// failed load leaves the store empty.
TEST_F(BalanceLoaderTest, EveryHostileBalanceFileFailsTheLoadWithANamedError) {
  using dreeve::test::HostileContentRow;
  using dreeve::test::HostileFile;
  const dreeve::test::TempFolder outside("dreeve-balance-outside");
  const std::string good = R"({"type": "ToolObjectAsset", "value": {"Id": "Axe1", "Type": "Axe", "Power": 1}})";
  // A valid tool outside the content folder. Since its content is good, a load that wrongly
  // reached it would succeed and the row would fail.
  std::ofstream(outside / "elsewhere.json") << good;
  Write("constants.json", R"({"type": "ConstantObjectAsset", "value": {"Id": "Constants"}})");
  // Axe1 is the second entry of the catalog written below, hence entries[1]; Constants is
  // entries[0].
  std::vector<HostileContentRow> rows =
      dreeve::test::HostileContentRows(good, "entries[1].file", outside / "elsewhere.json");
  const auto text = [](const char* name, std::string body, std::string path, std::string message) {
    return HostileContentRow{HostileFile::Text(name, std::move(body)), std::move(path), std::move(message)};
  };
  rows.push_back(text("a wrong kind of a field",
                      R"({"type": "ToolObjectAsset", "value": {"Id": "Axe1", "Power": "strong"}})", "value.Power",
                      "expected a whole number, got text"));
  // 4294967296 is 2 to the power of 32: still read as a whole number, but too large for the field.
  rows.push_back(text("a number beyond 32 bits",
                      R"({"type": "ToolObjectAsset", "value": {"Id": "Axe1", "Power": 4294967296}})", "value.Power",
                      "number out of range"));
  // 2 to the power of 64 fits no 64-bit integer, so it arrives as a floating-point number and gets
  // the message about the kind of value, not the one about range.
  rows.push_back(text("a number beyond 64 bits",
                      R"({"type": "ToolObjectAsset", "value": {"Id": "Axe1", "Power": 18446744073709551616}})",
                      "value.Power", "expected a whole number, got 1.8446744073709552e+19"));
  // JSON has no NaN, so parsing itself fails and there is no field to name: the path is empty.
  rows.push_back(
      text("NaN", R"({"type": "ToolObjectAsset", "value": {"Id": "Axe1", "Power": NaN}})", "", "malformed JSON"));
  // The nesting must be got through without running out of stack; what is reported is then a plain
  // mismatch, a list where text belongs.
  rows.push_back(text("a field nested 100,000 deep",
                      R"({"type": "ToolObjectAsset", "value": {"Id": )" + HostileFile::Nested(100000) + "}}",
                      "value.Id", "expected text, got a list"));
  // Reported as an error, so neither of the two values is quietly chosen.
  rows.push_back(text("a key given twice", R"({"type": "ToolObjectAsset", "value": {"Id": "Axe1", "Id": "Axe2"}})",
                      "value.Id", "the key 'Id' is given twice"));
  rows.push_back(text("an unknown type", R"({"type": "HammerObjectAsset", "value": {"Id": "Axe1"}})", "type",
                      "unknown type 'HammerObjectAsset'"));
  rows.push_back(text("an unknown value of an enum",
                      R"({"type": "ToolObjectAsset", "value": {"Id": "Axe1", "Type": "Hammer"}})", "value.Type",
                      "unknown value 'Hammer'"));

  for (const HostileContentRow& row : rows) {
    SCOPED_TRACE(row.file.name);
    // A start of its own: nothing loaded by the row before.
    store->Clear();
    // The old engine is gone before the new one is built, so the two never exist at the same time.
    engine.reset();
    engine = std::make_unique<dreeve::Engine>();
    // The clock belongs to the engine, so the new one has to be connected to the fixture's time
    // again.
    engine->SetRealClock([this] { return realTime; });
    // Works for a file, a folder or nothing at all, whatever the row before left under this name.
    std::filesystem::remove_all(folder / "tool.json");
    row.file.plant(folder / "tool.json");
    // Declared outside the try block so that an error from opening the catalog and one from the
    // load are checked by the same code.
    std::optional<dreeve::ContentError> error;
    try {
      Catalog({{"Constants", "constants.json", R"(["Balance"])"}, {"Axe1", "tool.json", R"(["Balance"])"}});
      GameData::AddressableBalanceLoaderByLabel loader("Balance", *store);
      auto task = loader.LoadBalanceAsync();
      for (int i = 0; i < 5 && !task.IsCompleted(); ++i) Step(0.125f);
      // Completed, not faulted, because some rows load; GetResult then throws for those that
      // failed.
      ASSERT_TRUE(task.IsCompleted());
      (void)task.GetResult();
    } catch (const dreeve::ContentError& e) {
      error = e;
    }
    // An empty message marks a row that should load, so the tool must be in the store.
    if (row.message.empty()) {
      EXPECT_FALSE(error.has_value()) << error->what();
      EXPECT_TRUE(store->HasObject<ToolObject>("Axe1"));
      continue;
    }
    ASSERT_TRUE(error.has_value()) << "no error";
    // Rows marked atOpen fail while the catalog is opened, before a loader exists, so they name
    // catalog.json and not the planted file.
    EXPECT_EQ(error->File(), row.atOpen ? "catalog.json" : "tool.json") << error->what();
    EXPECT_EQ(error->Path(), row.path) << error->what();
    EXPECT_NE(error->Message().find(row.message), std::string::npos) << error->what();
    if (!row.atOpen) {
      EXPECT_TRUE(store->Assets().empty());
    }
  }
}

}  // namespace
}  // namespace GameDataTest
