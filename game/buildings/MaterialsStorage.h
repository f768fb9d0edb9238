#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "game/buildings/IMaterialsPriceComponent.h"
#include "game/buildings/IMaterialsStorage.h"
#include "game/game_data/MaterialStackCollection.h"

namespace dreeve {
class TypeRegistry;
}

namespace Buildings {

/// The storage of a closed tile or a paid building stage: a price and two collections that fill
/// while the player pays. `mainBuffer` (committed) takes a unit when it leaves the backpack and
/// alone decides fullness and what is missing; `secondBuffer` (arrived) takes it when its piece
/// lands, so the labels that read it count down with the flights. When the unit that completes
/// the price lands, `OnContainerFull` is raised, then `OnStateChanged` with the arrived collection.
///
/// Decisions where the plain rules would lose or invent units:
/// - A price may name a material on several lines; the largest line decides (`MissingMaterials`):
///   fullness, what is missing and what the labels show agree, and no material is asked twice.
/// - Without a price (its owner has set none) the storage is not payable: not full, nothing
///   missing, `AddWithDelay` refused. An empty price is full.
/// - `Initialize` starts a new payment: the arrived collection restarts from the committed one, and
///   units still in flight from before arrive nowhere (they belonged to the collection replaced).
/// - Arrivals are bound to the storage: none reaches a storage that was destroyed meanwhile.
class MaterialsStorage : public dreeve::Component, public IMaterialsStorage, public IMaterialsPriceComponent {
 public:
  MaterialsStorage();

  /// Raised when the unit that completed the price arrives (or by `Initialize` on a full storage).
  dreeve::Event<> OnContainerFull;
  /// Raised with the arrived collection at each arrival, removal and `Initialize`.
  dreeve::Event<const GameData::IMaterialStackCollection&> OnStateChanged;

  const GameData::IMaterialStackCollection& CurrentMaterials() const override { return *mainBuffer; }
  /// The committed collection as shared with its owner (the foundation saves it); never null.
  const std::shared_ptr<GameData::IMaterialStackCollection>& SharedCurrentMaterials() const { return mainBuffer; }
  /// The arrived collection (what the labels show).
  const GameData::IMaterialStackCollection& ArrivedMaterials() const { return secondBuffer; }
  MissingMaterials RemainingMaterials() const override;
  /// Steps 1 to 3 (refusal, the commit) happen inside the call; the arrival after `delay`.
  void AddWithDelay(const GameData::MaterialStack& stack, float delay) override;
  void Remove(const GameData::MaterialStack& stack) override;

  /// The price's lines, or an empty list without a price component.
  const std::vector<GameData::MaterialStack>& FullPrice() const override;
  /// True while a live price component is set and has a price.
  bool HasPrice() const override;
  /// `materialPrice` may be null (no price). The storage keeps a handle, not ownership.
  void SetPriceComponent(IMaterialsPriceComponent* materialPrice);
  /// Shares `materials` as the committed collection (null: a new empty one), restarts the arrived
  /// collection from it, raises `OnContainerFull` when it already holds the whole price, then
  /// `OnStateChanged`.
  void Initialize(std::shared_ptr<GameData::IMaterialStackCollection> materials);
  /// True when priced and the committed collection holds every line of the price.
  bool IsFull() const;
  /// True when the arrived collection holds every given stack (each tested alone).
  bool CanRemoveMaterials(std::span<const GameData::MaterialStack> stacks) const;
  /// Counts the `Initialize` calls: an arrival committed under an earlier count is dropped.
  unsigned Generation() const { return generation; }

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);

 private:
  dreeve::Task<> Arrive(GameData::MaterialStack stack, float delay, bool completes, unsigned committedIn);

  std::shared_ptr<GameData::IMaterialStackCollection> mainBuffer;
  GameData::MaterialStackCollection secondBuffer;
  dreeve::Ref<IMaterialsPriceComponent> materialsPrice;
  unsigned generation = 0;
};

}  // namespace Buildings
