/*
 * Books a payment twice: AddWithDelay commits a unit at once, and Arrive, a task it starts and
 * does not wait for, adds the same unit to the arrived collection after the delay. Fullness and
 * the remaining materials are worked out from the price and the committed collection on each call,
 * so no total has to be kept up to date. Initialize swaps in a new committed collection and raises
 * the generation count that Arrive compares.
 */
#include "game/buildings/MaterialsStorage.h"

#include <utility>

#include "engine/content/TypeRegistry.h"
#include "engine/tasks/Scheduler.h"

namespace Buildings {

namespace {
// FullPrice returns a reference, so the case without a price needs an empty list that outlives the
// call.
const std::vector<GameData::MaterialStack> kNoPrice;
}  // namespace

MaterialsStorage::MaterialsStorage() : mainBuffer(std::make_shared<GameData::MaterialStackCollection>()) {}

void MaterialsStorage::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<MaterialsStorage>("MaterialsStorage");
}

const std::vector<GameData::MaterialStack>& MaterialsStorage::FullPrice() const {
  const IMaterialsPriceComponent* price = materialsPrice.Get();
  return price != nullptr ? price->FullPrice() : kNoPrice;
}

bool MaterialsStorage::HasPrice() const {
  const IMaterialsPriceComponent* price = materialsPrice.Get();
  return price != nullptr && price->HasPrice();
}

void MaterialsStorage::SetPriceComponent(IMaterialsPriceComponent* materialPrice) {
  materialsPrice = dreeve::Ref<IMaterialsPriceComponent>(materialPrice);
}

MissingMaterials MaterialsStorage::RemainingMaterials() const {
  return MissingMaterials(HasPrice() ? &FullPrice() : nullptr, mainBuffer.get());
}

bool MaterialsStorage::IsFull() const {
  return HasPrice() && RemainingMaterials().empty();
}

bool MaterialsStorage::CanRemoveMaterials(std::span<const GameData::MaterialStack> stacks) const {
  return secondBuffer.ContainsAll(stacks);
}

void MaterialsStorage::AddWithDelay(const GameData::MaterialStack& stack, float delay) {
  if (!HasPrice() || IsFull()) return;
  mainBuffer->Add(stack);
  // Fullness is asked again after the commit, so the flag goes with the unit that completed the
  // price: with a price of 3, the third unit.
  Arrive(stack, delay, IsFull(), generation).Forget();
}

dreeve::Task<> MaterialsStorage::Arrive(GameData::MaterialStack stack, float delay, bool completes,
                                        unsigned committedIn) {
  co_await dreeve::BindTo(this);
  co_await dreeve::Delay(delay);
  // A unit of a payment that `Initialize` replaced belongs to nothing the storage shows now.
  if (committedIn != generation) co_return;
  secondBuffer.Add(stack);
  if (completes) OnContainerFull.Raise();
  OnStateChanged.Raise(secondBuffer);
}

void MaterialsStorage::Initialize(std::shared_ptr<GameData::IMaterialStackCollection> materials) {
  if (materials == nullptr) materials = std::make_shared<GameData::MaterialStackCollection>();
  mainBuffer = std::move(materials);
  ++generation;
  secondBuffer = GameData::MaterialStackCollection();
  secondBuffer.AddRange(mainBuffer->Stacks());
  if (IsFull()) OnContainerFull.Raise();
  OnStateChanged.Raise(secondBuffer);
}

void MaterialsStorage::Remove(const GameData::MaterialStack& stack) {
  // Removal lowers the committed amounts too, so a full storage can become payable again.
  mainBuffer->Remove(stack);
  secondBuffer.Remove(stack);
  OnStateChanged.Raise(secondBuffer);
}

}  // namespace Buildings
