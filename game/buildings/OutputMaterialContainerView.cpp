/*
 * Keeps a text of amount over capacity in step with a material container. SetMaterialContainer
 * comes first and InitializeUI second, since the second subscribes to whatever container is held
 * then; each reported amount rewrites the text.
 */
#include "game/buildings/OutputMaterialContainerView.h"

#include <string>
#include <utility>

#include "engine/content/TypeRegistry.h"

namespace Buildings {

namespace {
std::string AmountOverCapacity(int amount, int capacity) {
  return std::to_string(amount) + "/" + std::to_string(capacity);
}
}  // namespace

void OutputMaterialContainerView::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<OutputMaterialContainerView>("OutputMaterialContainerView")
      .Field("interactionZone", &OutputMaterialContainerView::interactionZone)
      .Field("throwMaterialPoint", &OutputMaterialContainerView::throwMaterialPoint)
      .Field("catchMaterialPoint", &OutputMaterialContainerView::catchMaterialPoint)
      .Field("containerUi", &OutputMaterialContainerView::containerUi);
}

void OutputMaterialContainerView::SetMaterialContainer(std::shared_ptr<IMaterialContainer> container) {
  // Dropped before the swap, so the old container's reports are not shown against the new one's
  // capacity.
  amountChanged.Reset();
  materialContainer = std::move(container);
}

void OutputMaterialContainerView::InitializeUI(dreeve::Sprite* icon, int materialsAmount) {
  ProductionMaterialContainerUI* ui = containerUi.Get();
  if (ui != nullptr) ui->SetMaterialIcon(icon);
  if (materialContainer == nullptr) return;
  if (ui != nullptr) ui->SetAmountDescription(AmountOverCapacity(materialsAmount, materialContainer->Capacity()));
  // A view without a display still subscribes; the handler looks the display up again on each
  // report.
  amountChanged =
      materialContainer->OnMaterialAmountChange().Subscribe([this](int value) { OnMaterialsAmountUpdate(value); });
}

void OutputMaterialContainerView::OnMaterialsAmountUpdate(int value) {
  ProductionMaterialContainerUI* ui = containerUi.Get();
  // The capacity is read again on each report, so a changed capacity shows with the next amount.
  if (ui != nullptr && materialContainer != nullptr)
    ui->SetAmountDescription(AmountOverCapacity(value, materialContainer->Capacity()));
}

}  // namespace Buildings
