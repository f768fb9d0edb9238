#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/di/IDisposable.h"
#include "engine/di/IStartable.h"
#include "game/game_data/IBalance.h"
#include "game/player/IEquipmentService.h"
#include "game/save_load/IHaveState.h"
#include "game/save_load/IProgressService.h"

namespace Player {

/// The player's tools, a state owner saved as "PlayerEquipment" (record `PlayerEquipmentStateData`,
/// main save file). An entry point of the global scope: `Start` (the frame after the scope was
/// built) registers it with the progress service, `Dispose` unregisters it. Both services must
/// outlive it. On a fresh start it owns the balance's starting tools (ids ending in "1").
class EquipmentService final : public IEquipmentService,
                               public SaveLoad::IHaveState,
                               public dreeve::IStartable,
                               public dreeve::IDisposable {
 public:
  static constexpr const char* STATE_ID = "PlayerEquipment";

  EquipmentService(SaveLoad::IProgressService& progressService, GameData::IBalance& balance);

  const ToolIdCallback& OnToolAdded() const override { return onToolAdded_; }
  void SetOnToolAdded(ToolIdCallback callback) override { onToolAdded_ = std::move(callback); }
  const ToolIdCallback& OnToolRemoved() const override { return onToolRemoved_; }
  void SetOnToolRemoved(ToolIdCallback callback) override { onToolRemoved_ = std::move(callback); }
  const Callback& OnToolUpgraded() const override { return onToolUpgraded_; }
  void SetOnToolUpgraded(Callback callback) override { onToolUpgraded_ = std::move(callback); }

  void AddTool(const std::string& id) override;
  void RemoveTool(const std::string& id) override;
  void UpgradeTool(ToolType type) override;
  std::shared_ptr<ToolObject> TryGetTool(ToolType type) const override;
  bool FindBestToolFor(ToolType type, int power, std::shared_ptr<ToolObject>& result) const override;

  /// Registers with the progress service under "PlayerEquipment".
  void Start() override;
  /// Unregisters "PlayerEquipment".
  void Dispose() override;

  /// Owns exactly the starting tools of the balance, in the store's order. A second starting tool
  /// of one type is a balance setup error: the task fails with `std::runtime_error` naming both,
  /// keeping the tools added before it.
  dreeve::Task<> InitState() override;
  /// A new record holding the id of every owned tool, in `ToolType` order.
  std::shared_ptr<SaveLoad::IStateObjectData> GetState() override;
  /// Owns the tools of the record's ids. Ids without a tool record are skipped (logged); of two
  /// ids of one type the stronger tool is kept (logged); a record without a tool list owns
  /// nothing (logged). Another kind of record is ignored (logged). Completes at once.
  dreeve::Task<> SetStateAsync(std::shared_ptr<SaveLoad::IStateObjectData> record) override;

 private:
  /// The tool record of `id`, or null when the balance holds none (or holds another kind of record).
  std::shared_ptr<ToolObject> FindTool(const std::string& id) const;
  bool HasTool(const std::string& id) const;

  SaveLoad::IProgressService& progressService_;
  GameData::IBalance& balance_;
  std::map<ToolType, std::shared_ptr<ToolObject>> tools_;
  ToolIdCallback onToolAdded_;
  ToolIdCallback onToolRemoved_;
  Callback onToolUpgraded_;
};

}  // namespace Player
