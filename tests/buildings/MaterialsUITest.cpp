// The world-space price labels: what they show of a storage's arrived collection, how they go
// empty when it is full, a label that hears its storage before its icon loader is injected, and
// the pop-up animation on a real trigger.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/SphereCollider.h"
#include "game/buildings/MaterialsPriceChangable.h"
#include "game/buildings/MaterialsUI.h"
#include "game/buildings/MaterialsUIShowAnimation.h"
#include "tests/buildings/BuildingsTestSupport.h"

namespace Buildings::test {
namespace {

using GameData::MaterialStack;
using GameData::MaterialStackCollection;

class MaterialsUITest : public BuildingsTest {
 protected:
  /// A template "Priced_<slots>": a storage with a label of `slots` slots on a child, as a stage
  /// authors it.
  void LabelTemplate(int slots) {
    std::string refs, children;
    for (int i = 0; i < slots; ++i) {
      const std::string slot = "Slot_" + std::to_string(i);
      refs += std::string(i == 0 ? "" : ", ") + R"({"ref": "Label/)" + slot + R"(#MaterialUI"})";
      children += std::string(i == 0 ? "" : ", ") + R"({"name": ")" + slot +
                  R"(", "components": [{"type": "SpriteRenderer"}, {"type": "Text"}, {"type": "MaterialUI",
          "iconRenderer": {"ref": "Label/)" +
                  slot + R"(#SpriteRenderer"}, "textMesh": {"ref": "Label/)" + slot + R"(#Text"}}]})";
    }
    Entry("Priced_" + std::to_string(slots), "template",
          R"({"name": "Priced", "components": [{"type": "MaterialsStorage"}], "children": [{"name": "Label",
          "components": [{"type": "MaterialsUI", "materialsStorage": {"ref": "#MaterialsStorage"}, "materialUIs": [)" +
              refs + R"(]}], "children": [)" + children + "]}]}");
  }
  /// An instance of `Priced_<slots>` asking `lines`; its label is not injected yet.
  MaterialsUI* MakeLabel(int slots, std::vector<MaterialStack> lines) {
    dreeve::GameObject* made = Catalog().Instantiate("Priced_" + std::to_string(slots));
    prices.push_back(std::make_unique<MaterialsPriceChangable>());
    const MaterialStackCollection price(lines);
    prices.back()->SetPrice(&price);
    made->GetComponent<MaterialsStorage>()->SetPriceComponent(prices.back().get());
    return made->GetComponentInChildren<MaterialsUI>();
  }
  /// The enabled slots as "Wood:3,Stone:2": the material of the slot's icon and its text.
  std::string Shown(const MaterialsUI* label) const {
    std::string text;
    for (const auto& slot : label->materialUIs) {
      const bool on = slot->textMesh->enabled();
      EXPECT_EQ(on, slot->iconRenderer->enabled()) << "the text and the icon go together";
      if (!on) continue;
      std::string id = "?";
      for (const auto& [material, sprite] : icons.sprites)
        if (sprite.get() == slot->iconRenderer->sprite()) id = material;
      text += (text.empty() ? "" : ",") + id + ":" + slot->textMesh->text();
    }
    return text.empty() ? "-" : text;
  }

  std::vector<std::unique_ptr<MaterialsPriceChangable>> prices;
};

// The label shows, per material in price order, what the arrived collection lacks of the largest
// price line, on as many slots as it has; a unit still in flight changes nothing, its landing does.
TEST_F(MaterialsUITest, TheLabelShowsWhatHasNotArrivedInPriceOrder) {
  struct Case {
    const char* name;
    int slots;
    std::vector<MaterialStack> price, arrived;
    std::string shown;
  };
  const Case cases[] = {
      {"two lines", 3, {{"Wood", 5}, {"Stone", 2}}, {{"Wood", 2}}, "Wood:3,Stone:2"},
      {"one met", 3, {{"Wood", 5}, {"Stone", 2}}, {{"Stone", 2}}, "Wood:5"},
      {"more lines than slots", 2, {{"Wood", 1}, {"Stone", 1}, {"Fiber", 1}}, {}, "Wood:1,Stone:1"},
      {"a repeated material", 3, {{"Wood", 3}, {"Stone", 1}, {"Wood", 2}}, {{"Wood", 1}}, "Wood:2,Stone:1"},
  };
  LabelTemplate(2);
  LabelTemplate(3);
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MaterialsUI* label = MakeLabel(c.slots, c.price);
    container->Inject(*label);
    label->materialsStorage->Initialize(std::make_shared<MaterialStackCollection>(c.arrived));
    EXPECT_EQ(Shown(label), c.shown);
  }

  MaterialsUI* label = MakeLabel(3, {{"Wood", 5}, {"Stone", 2}});
  container->Inject(*label);
  MaterialsStorage* storage = label->materialsStorage.Get();
  storage->Initialize(nullptr);
  storage->AddWithDelay({"Stone", 1}, 0.3f);
  Steps(10);
  EXPECT_EQ(Shown(label), "Wood:5,Stone:2") << "in flight";
  Steps(6);
  EXPECT_EQ(Shown(label), "Wood:5,Stone:1") << "landed";
}

// When the unit that completes the price lands, every slot goes off; a slower unit of the same
// payment landing afterwards does not bring the label back, while a new payment of the storage
// (a stage that keeps its view) is shown.
TEST_F(MaterialsUITest, AFullStorageEmptiesTheLabelForTheRestOfItsPayment) {
  LabelTemplate(3);
  Open();
  MaterialsUI* label = MakeLabel(3, {{"Wood", 2}});
  container->Inject(*label);
  MaterialsStorage* storage = label->materialsStorage.Get();
  storage->Initialize(nullptr);
  storage->AddWithDelay({"Wood", 1}, 0.5f);
  storage->AddWithDelay({"Wood", 1}, 0.1f);
  StepSeconds(0.2f);
  EXPECT_EQ(Shown(label), "-") << "full";
  StepSeconds(0.5f);
  EXPECT_EQ(Describe(storage->ArrivedMaterials()), "Wood:2");
  EXPECT_EQ(Shown(label), "-") << "the late unit's landing reached the label";

  const MaterialStackCollection next(std::vector<MaterialStack>{{"Fiber", 4}});
  prices.back()->SetPrice(&next);
  storage->Initialize(nullptr);
  EXPECT_EQ(Shown(label), "Fiber:4");
}

// A label whose storage changes before the label's icon loader arrives (a tile fills its storage
// when the level's objects are made; injection follows) shows the storage's arrived collection as
// it is when the loader comes; one whose storage was full by then stays empty.
TEST_F(MaterialsUITest, ALabelBeforeItsIconLoaderFillsWhenTheLoaderArrives) {
  LabelTemplate(3);
  Open();
  MaterialsUI* label = MakeLabel(3, {{"Wood", 5}, {"Stone", 2}});
  MaterialsStorage* storage = label->materialsStorage.Get();
  storage->Initialize(std::make_shared<MaterialStackCollection>(std::vector<MaterialStack>{{"Wood", 1}}));
  storage->AddWithDelay({"Stone", 1}, 0);
  Steps(2);
  EXPECT_THAT(icons.asked, ::testing::IsEmpty());
  container->Inject(*label);
  EXPECT_EQ(Shown(label), "Wood:4,Stone:1");
  EXPECT_THAT(icons.asked, ::testing::ElementsAre("Wood", "Stone"));

  MaterialsUI* paid = MakeLabel(3, {{"Wood", 1}});
  paid->materialsStorage->Initialize(
      std::make_shared<MaterialStackCollection>(std::vector<MaterialStack>{{"Wood", 1}}));
  container->Inject(*paid);
  EXPECT_EQ(Shown(paid), "-");
}

// The pop-up grows the label from nothing while a body is inside its trigger and shrinks it from
// wherever it got to when the body leaves: in and out within 0.1 s of a 0.2 s growth reaches half
// the size, then goes back to nothing in 0.1 s.
TEST_F(MaterialsUITest, ThePopUpGrowsWhileSomethingIsNearAndShrinksFromWhereItStands) {
  Open();
  dreeve::GameObject* near = dreeve::GameObject::Create("Near");
  near->SetLayer(dreeve::LayerMask::NameToLayer("Trigger"));
  auto* sphere = near->AddComponent<dreeve::SphereCollider>();
  sphere->SetIsTrigger(true);
  sphere->SetRadius(3);
  auto* trigger = near->AddComponent<Foundation::TriggerEvents>();
  dreeve::GameObject* labelObject = dreeve::GameObject::Create("Label");
  labelObject->SetActive(false);
  auto* show = labelObject->AddComponent<MaterialsUIShowAnimation>();
  show->triggerEvents = trigger;
  show->easeType = dreeve::Ease::Linear;
  labelObject->SetActive(true);
  EXPECT_FLOAT_EQ(labelObject->transform()->LocalScale().x, 0);
  Steps(5);
  EXPECT_FLOAT_EQ(labelObject->transform()->LocalScale().x, 0) << "nothing near yet";

  dreeve::GameObject* body = MakeBody(dreeve::Vector3(0, 0, 0));
  std::vector<float> scales;
  for (int step = 0; step < 6; ++step) {
    Steps(1);
    scales.push_back(labelObject->transform()->LocalScale().x);
  }
  body->transform()->SetPosition(dreeve::Vector3(30, 0, 0));
  for (int step = 0; step < 10; ++step) {
    Steps(1);
    scales.push_back(labelObject->transform()->LocalScale().x);
  }
  const float largest = *std::max_element(scales.begin(), scales.end());
  EXPECT_NEAR(largest, 0.5f, 0.11f);
  EXPECT_FLOAT_EQ(scales.back(), 0);
  const auto peak = std::max_element(scales.begin(), scales.end()) - scales.begin();
  const auto gone = std::find(scales.begin() + peak, scales.end(), 0.f) - scales.begin();
  EXPECT_NEAR(static_cast<double>(gone - peak), 5, 1) << "back in about the time it grew";
}

}  // namespace
}  // namespace Buildings::test
