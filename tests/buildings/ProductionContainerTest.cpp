// The production container's parts, which nothing in the game drives yet: the single-material
// container, its output view and display, and the command that carries one unit to the player.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/buildings/MaterialContainer.h"
#include "game/buildings/OutputMaterialContainerView.h"
#include "game/buildings/TakeMaterialToPlayerCommand.h"
#include "tests/buildings/BuildingsTestSupport.h"

namespace Buildings::test {
namespace {

class ProductionContainerTest : public BuildingsTest {};

// Neither `Add` nor `Remove` is bounded: the container reports its room and contents and raises
// each new amount; room is counted without wrapping near the largest amount.
TEST_F(ProductionContainerTest, AContainerCountsWithoutBoundsAndReportsItsRoom) {
  MaterialContainer container({"Wood", 3}, 10);
  std::vector<int> amounts;
  auto token = container.OnMaterialAmountChange().Subscribe([&](int amount) { amounts.push_back(amount); });
  EXPECT_TRUE(container.IsSpaceAvailable(7));
  EXPECT_FALSE(container.IsSpaceAvailable(8));
  container.Add(9);
  EXPECT_EQ(container.MaterialAmount(), 12) << "beyond the capacity";
  EXPECT_FALSE(container.IsSpaceAvailable(0));
  EXPECT_TRUE(container.IsContainsMaterials(12));
  container.Remove(15);
  EXPECT_EQ(container.MaterialAmount(), -3) << "below nothing";
  EXPECT_FALSE(container.IsContainsMaterials(0));
  EXPECT_THAT(amounts, ::testing::ElementsAre(12, -3));

  MaterialContainer nearlyFull({"Wood", INT_MAX - 1}, INT_MAX);
  EXPECT_TRUE(nearlyFull.IsSpaceAvailable(1));
  EXPECT_FALSE(nearlyFull.IsSpaceAvailable(2)) << "no wrap into room";
  EXPECT_EQ(nearlyFull.MaterialId(), "Wood");
}

// The output view shows "amount/capacity" from `InitializeUI` on and follows its container until
// it is given another; the display's bar takes its fill and its switch.
TEST_F(ProductionContainerTest, TheOutputViewShowsAmountOverCapacityAndFollowsItsContainer) {
  Open();
  dreeve::GameObject* display = dreeve::GameObject::Create("Display");
  dreeve::GameObject* slotObject = dreeve::GameObject::Create("Slot", display->transform());
  auto* slot = slotObject->AddComponent<GameUI::MaterialInfoUI>();
  slot->amount = slotObject->AddComponent<dreeve::Text>();
  slot->icon = slotObject->AddComponent<dreeve::Image>();
  dreeve::GameObject* barObject = dreeve::GameObject::Create("Progress", display->transform());
  auto* bar = barObject->AddComponent<ProgressBarUI>();
  bar->progressImage = barObject->AddComponent<dreeve::Image>();
  auto* ui = display->AddComponent<ProductionMaterialContainerUI>();
  ui->materialInfoUi = slot;
  ui->progressBarUi = bar;
  auto* view = display->AddComponent<OutputMaterialContainerView>();
  view->containerUi = ui;

  auto first = std::make_shared<MaterialContainer>(GameData::MaterialStack{"Wood", 3}, 10);
  view->SetMaterialContainer(first);
  dreeve::Sprite* wood = icons.GetMaterialIcon("Wood");
  view->InitializeUI(wood, 3);
  EXPECT_EQ(slot->amount->text(), "3/10");
  EXPECT_EQ(slot->icon->sprite(), wood);
  first->Add(2);
  EXPECT_EQ(slot->amount->text(), "5/10");

  auto second = std::make_shared<MaterialContainer>(GameData::MaterialStack{"Stone", 1}, 4);
  view->SetMaterialContainer(second);
  first->Add(1);
  EXPECT_EQ(slot->amount->text(), "5/10") << "the old container is no longer followed";
  view->InitializeUI(nullptr, 1);
  second->Remove(1);
  EXPECT_EQ(slot->amount->text(), "0/4");

  ui->SetProgressValue(0.4f);
  EXPECT_FLOAT_EQ(bar->progressImage->fillAmount(), 0.4f);
  ui->SetProgressBarActive(false);
  EXPECT_FALSE(barObject->activeSelf());
}

// The take command moves one unit when the container has some and the backpack room for it:
// "MaterialOut" at once, the unit leaves the container, a piece chases the player, and after the
// jump "MaterialIn" plays and the unit is in the backpack. Otherwise it does nothing at all.
TEST_F(ProductionContainerTest, TakingAUnitFliesItToThePlayerAndFillsTheBackpackAfterTheJump) {
  struct Case {
    const char* name;
    int amount;
    int carried;  // of 100 units of room
    bool moves;
  };
  const Case cases[] = {{"one to take", 2, 0, true}, {"empty", 0, 0, false}, {"backpack full", 2, 100, false}};
  Open();
  dreeve::GameObject* from = dreeve::GameObject::Create("Output");
  dreeve::GameObject* player = dreeve::GameObject::Create("Player");
  player->transform()->SetPosition(dreeve::Vector3(0, 0, 3));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Backpack().RemoveMaterials({"Stone", Held("Stone")});
    if (c.carried > 0) Backpack().AddMaterials({"Stone", c.carried});
    MaterialContainer container({"Wood", c.amount}, 10);
    const int out = Plays("MaterialOut"), in = Plays("MaterialIn"), wood = Held("Wood");
    Runner().Execute<TakeMaterialToPlayerCommand>(
        TakeMaterialToPlayerData{&container, dreeve::Ref(from), dreeve::Ref(player)});
    EXPECT_EQ(Plays("MaterialOut") - out, c.moves ? 1 : 0);
    EXPECT_EQ(container.MaterialAmount(), c.amount - (c.moves ? 1 : 0));
    StepSeconds(0.4f);
    EXPECT_EQ(Held("Wood"), wood) << "not before the jump ends";
    StepSeconds(0.2f);
    EXPECT_EQ(Held("Wood") - wood, c.moves ? 1 : 0);
    EXPECT_EQ(Plays("MaterialIn") - in, c.moves ? 1 : 0);
  }
  const Foundation::InstancePool* pool = Service<Foundation::InstancePoolService>().FindPool("FlyingWood");
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->CountInactive(), 1) << "the one piece went back";
}

}  // namespace
}  // namespace Buildings::test
