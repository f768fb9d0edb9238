#pragma once

#include <map>
#include <span>
#include <string>

#include "engine/core/Event.h"
#include "game/game_data/MaterialStack.h"

namespace Mining {

/// The materials the player carries: units per material id within a weight capacity that grows
/// with the backpack level. One global service for the run. Handlers run synchronously inside the
/// call that changed the content.
class IBackpackService {
 public:
  virtual ~IBackpackService() = default;

  /// (material id, units added).
  virtual dreeve::Event<const std::string&, int>& OnContentAdded() = 0;
  /// (material id, units removed).
  virtual dreeve::Event<const std::string&, int>& OnContentRemoved() = 0;
  /// (material id, units now held).
  virtual dreeve::Event<const std::string&, int>& OnContentUpdate() = 0;
  /// (space occupied, capacity).
  virtual dreeve::Event<int, int>& OnSpaceUpdate() = 0;

  virtual int Level() const = 0;
  virtual int SpaceOccupied() const = 0;
  virtual int SpaceMax() const = 0;
  /// Units per material id; valid until the next change.
  virtual const std::map<std::string, int>& Content() const = 0;

  /// Takes the capacity values from the balance constants.
  virtual void InitDefaultState() = 0;
  virtual void UpgradeLevel() = 0;

  virtual bool IsSpaceAvailable(const GameData::MaterialStack& stack) const = 0;
  virtual bool IsMaterialsContains(const GameData::MaterialStack& stack) const = 0;
  /// Every stack is contained, each tested on its own; an empty list is contained.
  virtual bool IsMaterialsContains(std::span<const GameData::MaterialStack> stacks) const = 0;

  /// Never refuses for lack of room (callers test the room first); refuses a stack of 0 or fewer
  /// units, with a warning naming the material and no change.
  virtual void AddMaterials(const GameData::MaterialStack& stack) = 0;
  /// Ignores an absent id, more units than held or a negative amount.
  virtual void RemoveMaterials(const GameData::MaterialStack& stack) = 0;
};

}  // namespace Mining
