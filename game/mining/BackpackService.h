#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "game/game_data/IBalance.h"
#include "game/mining/IBackpackService.h"
#include "game/save_load/IHaveState.h"
#include "game/save_load/IProgressService.h"

namespace Mining {

/// The backpack. Registers itself with the progress service as "Backpack" when constructed; the
/// registry's handle reads empty once the service is destroyed.
///
/// Counts and weights never overflow: a material holds at most the largest int of units, and the
/// occupied space and the capacity are kept in 64 bits and read saturated to an int. The level is
/// at least 1 and stops at the largest int.
class BackpackService final : public IBackpackService, public SaveLoad::IHaveState {
 public:
  static constexpr const char* STATE_ID = "Backpack";

  /// Both services belong to the global scope and outlive the backpack.
  BackpackService(SaveLoad::IProgressService& progressService, GameData::IBalance& balance);
  ~BackpackService() override;

  dreeve::Event<const std::string&, int>& OnContentAdded() override { return onContentAdded_; }
  dreeve::Event<const std::string&, int>& OnContentRemoved() override { return onContentRemoved_; }
  dreeve::Event<const std::string&, int>& OnContentUpdate() override { return onContentUpdate_; }
  dreeve::Event<int, int>& OnSpaceUpdate() override { return onSpaceUpdate_; }

  int Level() const override { return level_; }
  int SpaceOccupied() const override;
  int SpaceMax() const override;
  const std::map<std::string, int>& Content() const override { return content_; }

  void InitDefaultState() override;
  void UpgradeLevel() override;

  bool IsSpaceAvailable(const GameData::MaterialStack& stack) const override;
  bool IsMaterialsContains(const GameData::MaterialStack& stack) const override;
  bool IsMaterialsContains(std::span<const GameData::MaterialStack> stacks) const override;

  /// Refuses (with a warning naming the material) a stack of 0 or fewer units: nothing changes.
  /// Units beyond the largest int are not added (logged).
  void AddMaterials(const GameData::MaterialStack& stack) override;
  /// Also ignores a negative amount.
  void RemoveMaterials(const GameData::MaterialStack& stack) override;

  dreeve::Task<> InitState() override;
  std::shared_ptr<SaveLoad::IStateObjectData> GetState() override;
  /// Adopts a backpack record (stacks of one id are merged); any other record is ignored. What a
  /// record cannot mean is mended with a warning naming it, and everything else is kept: a level
  /// below 1 reads as 1, a stack of 0 or fewer units is skipped, units beyond the largest int are
  /// dropped.
  dreeve::Task<> SetStateAsync(std::shared_ptr<SaveLoad::IStateObjectData> record) override;

 private:
  /// BackpackUse of the material's record; a material the balance lacks weighs 0 (logged once
  /// per material).
  int WeightOf(const std::string& id) const;
  /// Adds `amount` (above 0) units of `id` to the content, at most up to the largest int, and their
  /// weight to the occupied space; returns the units actually added.
  int Put(const std::string& id, int amount);
  std::int64_t Capacity() const;

  dreeve::Event<const std::string&, int> onContentAdded_;
  dreeve::Event<const std::string&, int> onContentRemoved_;
  dreeve::Event<const std::string&, int> onContentUpdate_;
  dreeve::Event<int, int> onSpaceUpdate_;
  SaveLoad::IProgressService& progressService_;
  GameData::IBalance& balance_;
  std::map<std::string, int> content_;
  int defaultWeight_ = 0;
  int defaultWeightStep_ = 0;
  int level_ = 1;
  std::int64_t spaceOccupied_ = 0;
  mutable std::set<std::string, std::less<>> unknownMaterials_;  // already logged
};

}  // namespace Mining
