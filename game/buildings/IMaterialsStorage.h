#pragma once

#include "game/buildings/MissingMaterials.h"
#include "game/game_data/IMaterialStackCollection.h"
#include "game/game_data/MaterialStack.h"

namespace Buildings {

/// A storage that is paid into: the committed collection (a unit counts in it from the moment it
/// leaves the backpack) decides what is still missing; units arrive later, when their flying pieces
/// land. Main thread only.
class IMaterialsStorage {
 public:
  virtual ~IMaterialsStorage() = default;

  /// The committed collection. Valid for the current call (`Initialize` may replace it).
  virtual const GameData::IMaterialStackCollection& CurrentMaterials() const = 0;
  /// What the committed collection still lacks of the price, one entry per material (see
  /// `MissingMaterials`); nothing without a price. Lazy; walk it within the current call.
  virtual MissingMaterials RemainingMaterials() const = 0;
  /// Commits `stack` now and lets it arrive after `delay` seconds of game time (at least one
  /// frame); refused, silently, by a full storage or one without a price.
  virtual void AddWithDelay(const GameData::MaterialStack& stack, float delay) = 0;
  /// Takes `stack` out of both collections at once (an absent id changes nothing).
  virtual void Remove(const GameData::MaterialStack& stack) = 0;
};

}  // namespace Buildings
