#pragma once

#include <memory>

#include "game/game_data/IBalance.h"
#include "game/mining/IBackpackService.h"
#include "game/save_load/IHaveState.h"
#include "game/save_load/IProgressService.h"

namespace Mining {

/// The backpack. Registers itself with the progress service as "Backpack" when constructed; the
/// registry's handle reads empty once the service is destroyed.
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
  int SpaceOccupied() const override { return spaceOccupied_; }
  int SpaceMax() const override { return defaultWeight_ + defaultWeightStep_ * (level_ - 1); }
  const std::map<std::string, int>& Content() const override { return content_; }

  void InitDefaultState() override;
  void UpgradeLevel() override;

  bool IsSpaceAvailable(const GameData::MaterialStack& stack) const override;
  bool IsMaterialsContains(const GameData::MaterialStack& stack) const override;
  bool IsMaterialsContains(std::span<const GameData::MaterialStack> stacks) const override;

  void AddMaterials(const GameData::MaterialStack& stack) override;
  void RemoveMaterials(const GameData::MaterialStack& stack) override;

  dreeve::Task<> InitState() override;
  std::shared_ptr<SaveLoad::IStateObjectData> GetState() override;
  /// Adopts a backpack record (stacks of one id are merged); any other record is ignored.
  dreeve::Task<> SetStateAsync(std::shared_ptr<SaveLoad::IStateObjectData> record) override;

 private:
  /// BackpackUse of the material's record; a material the balance lacks weighs 0 (logged).
  int WeightOf(const std::string& id) const;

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
  int spaceOccupied_ = 0;
};

}  // namespace Mining
