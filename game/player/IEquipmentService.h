#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/game_data/BalanceEnums.h"
#include "game/game_data/ToolObject.h"

namespace Player {

/// The player's tools: at most one `ToolObject` per `ToolType`. Tools are balance records, shared
/// with the balance store and alive for the run; a returned tool may be kept.
class IEquipmentService {
 public:
  using ToolObject = TolvarGame::Balance::Halvern::ToolObject;
  using ToolType = TolvarGame::Balance::Halvern::ToolType;
  /// A plain settable callback, not a multicast event: setting one replaces the previous one.
  using ToolIdCallback = std::function<void(const std::string& toolId)>;
  using Callback = std::function<void()>;

  virtual ~IEquipmentService() = default;

  /// Called with the tool id after `AddTool` owned it; empty when unset.
  virtual const ToolIdCallback& OnToolAdded() const = 0;
  virtual void SetOnToolAdded(ToolIdCallback callback) = 0;
  /// Called with the tool id after `RemoveTool` gave it up; empty when unset.
  virtual const ToolIdCallback& OnToolRemoved() const = 0;
  virtual void SetOnToolRemoved(ToolIdCallback callback) = 0;
  /// Called after `UpgradeTool` replaced a tool; empty when unset.
  virtual const Callback& OnToolUpgraded() const = 0;
  virtual void SetOnToolUpgraded(Callback callback) = 0;

  /// Owns the tool of that id (replacing any tool of its type). An id with no tool record, or
  /// one already owned, is logged as an error and changes nothing.
  virtual void AddTool(const std::string& id) = 0;
  /// Gives up the tool of that id. An id with no tool record, or one not owned, is logged as an
  /// error and changes nothing.
  virtual void RemoveTool(const std::string& id) = 0;
  /// Replaces the owned tool of `type` by its next level. The caller makes sure a tool of the
  /// type is owned and has a next level; otherwise `std::logic_error`. A next level that the
  /// balance does not hold is logged as an error and the tool stays.
  virtual void UpgradeTool(ToolType type) = 0;
  /// The owned tool of `type`, or null.
  virtual std::shared_ptr<ToolObject> TryGetTool(ToolType type) const = 0;
  /// True with `result` = the owned tool of `type` when its `Power` is at least `power`;
  /// otherwise false with `result` null. One tool per type: the best tool is the owned one.
  virtual bool FindBestToolFor(ToolType type, int power, std::shared_ptr<ToolObject>& result) const = 0;
};

}  // namespace Player
