// The icon loader over the balance store and the catalog, and the price panels: what they show of
// a storage, their pulse, how they empty when the storage is full, and a panel that hears its
// storage before its loader is injected.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentCatalog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/di/ContainerBuilder.h"
#include "engine/fx/FeedbackPlayer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/buildings/MaterialsPriceChangable.h"
#include "game/buildings/MaterialsStorage.h"
#include "game/contracts/MaterialInfoUI.h"
#include "game/foundation/injection/AssetProviderService.h"
#include "game/game_data/BalanceAsset.h"
#include "game/game_data/MaterialStackCollection.h"
#include "game/game_ui/IconLoader.h"
#include "game/game_ui/PanelUIShowAnimation.h"
#include "game/game_ui/PricePanelUI.h"
#include "game/game_ui/PricePanelUIPulseAnimation.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

namespace GameUI::test {
namespace {

using GameData::MaterialStack;
using GameData::MaterialStackCollection;

/// A catalog in a temporary folder with the icons "Icon_Wood", "Icon_Fiber", "Icon_Axe" (sprites)
/// and "NotAnIcon" (a material), the balance of Wood and Fiber (with icons), Stone (without) and
/// the tools Axe1 (with) and Pickaxe1 (without), loaded into a store; the global scope's loader
/// built over it as the game builds it.
class IconTest : public dreeve::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    for (const char* icon : {"Icon_Wood", "Icon_Fiber", "Icon_Axe"}) Entry(icon, R"({"type": "Sprite"})");
    Entry("NotAnIcon", R"({"type": "Material"})");
    Balance("Material_Wood",
            R"({"type": "MaterialObjectAsset", "value": {"Id": "Wood"}, "iconRef": {"asset": "Icon_Wood"}})");
    Balance("Material_Fiber",
            R"({"type": "MaterialObjectAsset", "value": {"Id": "Fiber"}, "iconRef": {"asset": "Icon_Fiber"}})");
    Balance("Material_Stone", R"({"type": "MaterialObjectAsset", "value": {"Id": "Stone"}})");
    Balance("Material_Gem",
            R"({"type": "MaterialObjectAsset", "value": {"Id": "Gem"}, "iconRef": {"asset": "NotAnIcon"}})");
    Balance("Tool_Axe1", R"({"type": "ToolObjectAsset", "value": {"Id": "Axe1"}, "iconRef": {"asset": "Icon_Axe"}})");
    Balance("Tool_Pickaxe1", R"({"type": "ToolObjectAsset", "value": {"Id": "Pickaxe1"}})");
    std::string text = "{\"entries\": [";
    for (std::size_t i = 0; i < entries.size(); ++i) text += (i == 0 ? "" : ", ") + entries[i];
    std::ofstream(content.Path() / "catalog.json") << text << "]}";
    Catalog().Open(content.Path());

    auto store = std::make_unique<GameData::BalanceAsset>();
    for (const dreeve::CatalogEntry* entry : Catalog().EntriesWithLabel("Balance"))
      store->AddAsset(Catalog().LoadAsset<GameData::BalanceDataAsset>(entry->key));
    dreeve::ContainerBuilder builder;
    builder.RegisterInstance(std::move(store)).As<GameData::IAssetBalance, GameData::IBalance>();
    builder.Register<Foundation::AssetProviderService, dreeve::IObjectResolver&>().As<Foundation::IAssetProvider>();
    builder.Register<IconLoader, GameData::IAssetBalance&, Foundation::IAssetProvider&>().As<IIconLoader>();
    container = builder.Build();
  }
  void TearDown() override {
    if (container) container->Dispose();
    container.reset();
    EngineTest::TearDown();
  }

  void Entry(const std::string& key, const std::string& json, const std::string& label = "") {
    std::ofstream(content.Path() / (key + ".json")) << json;
    entries.push_back("{\"key\": \"" + key + "\", \"kind\": \"asset\", \"file\": \"" + key + ".json\"" +
                      (label.empty() ? "" : ", \"labels\": [\"" + label + "\"]") + "}");
  }
  void Balance(const std::string& key, const std::string& json) { Entry(key, json, "Balance"); }

  dreeve::ContentCatalog& Catalog() { return engine->System<dreeve::ContentCatalog>(); }
  IIconLoader& Icons() { return container->Resolve<IIconLoader>(); }
  dreeve::Sprite* Sprite(const std::string& key) { return Catalog().LoadAsset<dreeve::Sprite>(key); }

  dreeve::test::TempFolder content{"dreeve-ui-icons"};
  std::vector<std::string> entries;
  std::unique_ptr<dreeve::Container> container;
};

// The icon of a material or a tool is the picture its asset names. No icon reference, an id the
// balance lacks (or holds as the other kind), or a key naming no picture give no icon and a line
// in the log, and never stop the caller.
TEST_F(IconTest, IconsComeFromTheBalanceAssetsKey) {
  struct Case {
    const char* name;
    bool tool;
    std::string id;
    const char* icon;  // null: none
    const char* logged;
  };
  const Case cases[] = {
      {"a material", false, "Wood", "Icon_Wood", nullptr},
      {"a tool", true, "Axe1", "Icon_Axe", nullptr},
      {"a material without an icon", false, "Stone", nullptr, "There is no Icon for Stone"},
      {"a tool without an icon", true, "Pickaxe1", nullptr, "There is no Icon for Pickaxe1"},
      {"an unknown material", false, "Gold", nullptr, "There is no Icon for Gold"},
      {"a tool asked as a material", false, "Axe1", nullptr, "There is no Icon for Axe1"},
      {"a material asked as a tool", true, "Wood", nullptr, "There is no Icon for Wood"},
      {"a key that is no picture", false, "Gem", nullptr, "NotAnIcon"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dreeve::LogCapture log;
    dreeve::Sprite* icon = c.tool ? Icons().GetToolIcon(c.id) : Icons().GetMaterialIcon(c.id);
    if (c.icon != nullptr) {
      EXPECT_EQ(icon, Sprite(c.icon));
      EXPECT_EQ(log.Count(dreeve::LogLevel::Warning) + log.Count(dreeve::LogLevel::Error), 0);
    } else {
      EXPECT_EQ(icon, nullptr);
      EXPECT_TRUE(log.Contains(c.logged)) << "nothing said why there is no icon";
    }
  }
}

/// A storage with a panel of `slots` slots (each an image and a text on an object of its own) and
/// a pulse, made in code as content would make them; the panel is not injected yet.
class PricePanelTest : public IconTest {
 protected:
  PricePanelUI* MakePanel(int slots, const std::vector<MaterialStack>& price, bool storageFirst = false) {
    dreeve::GameObject* site = dreeve::GameObject::Create("Site");
    storage = site->AddComponent<Buildings::MaterialsStorage>();
    prices.push_back(std::make_unique<Buildings::MaterialsPriceChangable>());
    const MaterialStackCollection lines(price);
    prices.back()->SetPrice(&lines);
    storage->SetPriceComponent(prices.back().get());
    if (storageFirst) storage->Initialize(nullptr);

    dreeve::GameObject* panelObject = dreeve::GameObject::Create("Panel", site->transform());
    panelObject->SetActive(false);  // the fields are set before the panel wakes, as content sets them
    auto* panel = panelObject->AddComponent<PricePanelUI>();
    panel->materialsStorage = storage;
    for (int i = 0; i < slots; ++i) {
      dreeve::GameObject* slotObject =
          dreeve::GameObject::Create("Slot_" + std::to_string(i), panelObject->transform());
      auto* slot = slotObject->AddComponent<MaterialInfoUI>();
      slot->icon = slotObject->AddComponent<dreeve::Image>();
      slot->amount = slotObject->AddComponent<dreeve::Text>();
      panel->materialInfoUIs.emplace_back(slot);
      slotObject->SetActive(false);  // authored off: nothing to show before the first state
    }
    pulse = panelObject->AddComponent<dreeve::FeedbackPlayer>();
    auto* animation = panelObject->AddComponent<PricePanelUIPulseAnimation>();
    animation->feedbackPlayer = pulse;
    panel->pricePanelUiPulseAnimation = animation;
    panelObject->SetActive(true);
    return panel;
  }
  void Inject(PricePanelUI* panel) { container->Inject(*panel); }

  /// The slots that are on, as "Wood:3,Stone:2" (the icon's key, "-" for no icon, and the text).
  std::string Shown(const PricePanelUI* panel) {
    std::string text;
    for (const auto& slot : panel->materialInfoUIs) {
      if (!slot->gameObject()->activeSelf()) continue;
      std::string icon = "-";
      for (const char* key : {"Icon_Wood", "Icon_Fiber"})
        if (slot->icon->sprite() != nullptr && slot->icon->sprite() == Sprite(key)) icon = std::string(key).substr(5);
      text += (text.empty() ? "" : ",") + icon + ":" + slot->amount->text();
    }
    return text.empty() ? "none" : text;
  }

  Buildings::MaterialsStorage* storage = nullptr;
  dreeve::FeedbackPlayer* pulse = nullptr;
  std::vector<std::unique_ptr<Buildings::MaterialsPriceChangable>> prices;
};

// Each refresh fills one slot per missing material in price order, in short amounts, with the
// material's icon (none for a material without one, its amount still shown) and a pulse per slot;
// lines beyond the last slot are not shown; slots left over go off.
TEST_F(PricePanelTest, ThePanelShowsWhatIsMissingInPriceOrder) {
  struct Case {
    const char* name;
    int slots;
    std::vector<MaterialStack> price, held;
    std::string shown;
    int pulses;
  };
  const Case cases[] = {
      {"short amounts", 3, {{"Wood", 1500}, {"Fiber", 2}}, {}, "Wood:1.5K,Fiber:2", 2},
      {"a line met", 3, {{"Wood", 5}, {"Fiber", 2}}, {{"Wood", 5}}, "Fiber:2", 1},
      {"no icon", 3, {{"Stone", 3}, {"Wood", 1}}, {}, "-:3,Wood:1", 2},
      {"more lines than slots", 2, {{"Wood", 1}, {"Stone", 1}, {"Fiber", 1}}, {}, "Wood:1,-:1", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PricePanelUI* panel = MakePanel(c.slots, c.price);
    Inject(panel);
    dreeve::LogCapture log;
    storage->Initialize(std::make_shared<MaterialStackCollection>(c.held));
    EXPECT_EQ(Shown(panel), c.shown);
    EXPECT_EQ(pulse->PlayCount(), c.pulses) << "one pulse per filled slot, all in this frame";
    EXPECT_TRUE(pulse->IsPlaying());
  }
}

// The arrived collection drives the amounts: a unit in flight changes nothing, its landing
// does; the unit that completes the price empties the panel, which then stops following the storage.
TEST_F(PricePanelTest, ThePanelCountsDownAndEmptiesWhenFull) {
  PricePanelUI* panel = MakePanel(3, {{"Wood", 2}, {"Fiber", 1}});
  Inject(panel);
  storage->Initialize(nullptr);
  EXPECT_EQ(Shown(panel), "Wood:2,Fiber:1");
  storage->AddWithDelay({"Wood", 1}, 0.25f);
  Step(0.125f);
  EXPECT_EQ(Shown(panel), "Wood:2,Fiber:1") << "in flight";
  Step(0.125f, 2);
  EXPECT_EQ(Shown(panel), "Wood:1,Fiber:1");
  storage->AddWithDelay({"Wood", 1}, 0.1f);
  storage->AddWithDelay({"Fiber", 1}, 0.1f);
  Step(0.125f, 2);
  EXPECT_EQ(Shown(panel), "none");
  EXPECT_TRUE(panel->Finished());
  const int pulses = pulse->PlayCount();
  storage->Remove({"Wood", 1});  // a change after the full one reaches no slot
  EXPECT_EQ(Shown(panel), "none");
  EXPECT_EQ(pulse->PlayCount(), pulses);
}

// A storage that changes before the panel's loader is injected (the level injects after making
// its objects) fills the panel when the loader arrives, from the storage as it is then; so does a
// storage priced before the panel was made. One that was full by then leaves the panel empty.
TEST_F(PricePanelTest, APanelFillsWhenItsLoaderArrivesLate) {
  PricePanelUI* panel = MakePanel(3, {{"Wood", 5}, {"Fiber", 2}});
  storage->Initialize(nullptr);
  storage->AddWithDelay({"Wood", 1}, 0);
  Step(0.125f, 2);
  EXPECT_EQ(Shown(panel), "none");
  Inject(panel);
  EXPECT_EQ(Shown(panel), "Wood:4,Fiber:2") << "the storage's state when the loader came";

  PricePanelUI* early = MakePanel(3, {{"Fiber", 3}}, /*storageFirst=*/true);
  EXPECT_EQ(Shown(early), "none");
  Inject(early);
  EXPECT_EQ(Shown(early), "Fiber:3");

  PricePanelUI* paid = MakePanel(3, {{"Wood", 1}});
  storage->Initialize(nullptr);
  storage->AddWithDelay({"Wood", 1}, 0);
  Step(0.125f, 2);
  Inject(paid);
  EXPECT_EQ(Shown(paid), "none");
  EXPECT_TRUE(paid->Finished());

  // Injected again (the level reaches a panel more than once): nothing changes.
  Inject(panel);
  EXPECT_EQ(Shown(panel), "Wood:4,Fiber:2");
}

// The pulse scales its target up and back to rest over its duration; a restart while it runs
// starts again from the resting scale, so pulses never grow the target.
TEST_F(PricePanelTest, ThePulseRestartsFromRest) {
  dreeve::GameObject* object = dreeve::GameObject::Create("Pulsed");
  auto* player = object->AddComponent<dreeve::FeedbackPlayer>();
  player->duration = 0.5f;
  player->pulseScale = 2.f;
  player->PlayFeedbacks();
  Step(0.125f, 2);
  EXPECT_NEAR(object->transform()->LocalScale().x, 2.f, 1e-4f) << "the peak at half the duration";
  player->PlayFeedbacks();
  player->PlayFeedbacks();
  EXPECT_NEAR(object->transform()->LocalScale().x, 1.f, 1e-4f) << "a restart starts from rest";
  Step(0.125f, 4);
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_EQ(object->transform()->LocalScale(), dreeve::Vector3(1, 1, 1));
  EXPECT_EQ(player->PlayCount(), 3);
}

// A panel scales in to 1 and out to 0 over its duration and then calls back; a hide started while
// the show runs wins, and the show's callback never comes.
TEST_F(PricePanelTest, APanelScalesInAndOut) {
  dreeve::GameObject* object = dreeve::GameObject::Create("Panel");
  object->transform()->SetLocalScale(dreeve::Vector3(0.f));
  auto* show = object->AddComponent<PanelUIShowAnimation>();
  show->animationDuration = 0.25f;
  int shown = 0, hidden = 0;
  show->Show([&] { ++shown; });
  Step(0.125f);
  EXPECT_EQ(shown, 0);
  Step(0.125f);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(object->transform()->LocalScale(), dreeve::Vector3(1.f));

  show->Hide([&] { ++hidden; });
  Step(0.125f);
  show->Show([&] { ++shown; });
  show->Hide([&] { ++hidden; });
  Step(0.125f, 3);
  EXPECT_EQ(shown, 1) << "a show ended by a hide called back";
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(object->transform()->LocalScale(), dreeve::Vector3(0.f));
  show->Show();  // no callback
  Step(0.125f, 3);
  EXPECT_EQ(object->transform()->LocalScale(), dreeve::Vector3(1.f));
}

}  // namespace
}  // namespace GameUI::test
