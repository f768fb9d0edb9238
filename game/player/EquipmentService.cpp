/*
 * Keeps the owned tools in a map keyed by tool type and resolves ids to tool records through the
 * balance. Adding, removing and upgrading check everything first, then change the map, then run
 * the callback, so a callback already sees the new set. InitState and SetStateAsync rebuild the
 * map from the balance or from a saved record without running callbacks, and GetState writes the
 * ids back out.
 */
#include "game/player/EquipmentService.h"

#include <stdexcept>
#include <utility>

#include "engine/core/Log.h"
#include "game/save_load/records/PlayerEquipmentStateData.h"

namespace Player {

using SaveLoad::PlayerEquipmentStateData;

namespace {

std::string TypeName(IEquipmentService::ToolType type) {
  const std::string_view name = GameData::ToString(type);
  // A value without a name is shown as its number, so the error text still identifies the type.
  return name.empty() ? std::to_string(static_cast<int>(type)) : std::string(name);
}

}  // namespace

EquipmentService::EquipmentService(SaveLoad::IProgressService& progressService, GameData::IBalance& balance)
    : progressService_(progressService), balance_(balance) {}

void EquipmentService::Start() {
  progressService_.RegisterHaveStateObject(STATE_ID, this);
}

void EquipmentService::Dispose() {
  // The progress service was given a raw pointer to this object, so the registration has to end
  // before the object does.
  progressService_.UnregisterHaveStateObject(STATE_ID);
}

std::shared_ptr<EquipmentService::ToolObject> EquipmentService::FindTool(const std::string& id) const {
  // A record of another kind under the id is no tool (the typed lookup would throw instead).
  return std::dynamic_pointer_cast<ToolObject>(balance_.FindObject(id));
}

// Scans the values because the map is keyed by type, not by id.
bool EquipmentService::HasTool(const std::string& id) const {
  for (const auto& [type, tool] : tools_)
    if (tool->Id() == id) return true;
  return false;
}

void EquipmentService::AddTool(const std::string& id) {
  std::shared_ptr<ToolObject> tool = FindTool(id);
  if (!tool) {
    dreeve::Log::Error("Tool with ID - " + id + " not exist");
    return;
  }
  if (HasTool(id)) {
    dreeve::Log::Error("Tool with ID - " + id + " already added");
    return;
  }
  // std::move is only a cast here: the pointer is emptied inside the assignment, after tool->Type
  // has been read for the key. A tool of the same type is replaced without onToolRemoved_ being
  // called.
  tools_[tool->Type] = std::move(tool);
  if (onToolAdded_) onToolAdded_(id);
}

void EquipmentService::RemoveTool(const std::string& id) {
  std::shared_ptr<ToolObject> tool = FindTool(id);
  if (!tool) {
    dreeve::Log::Error("Tool with ID - " + id + " not exist");
    return;
  }
  // The erase below goes by type, so without this check removing a level 1 tool would drop an
  // owned level 2 tool of the same type.
  if (!HasTool(id)) {
    dreeve::Log::Error("Player dont have tool with ID - " + id);
    return;
  }
  tools_.erase(tool->Type);
  if (onToolRemoved_) onToolRemoved_(id);
}

void EquipmentService::UpgradeTool(ToolType type) {
  auto it = tools_.find(type);
  if (it == tools_.end()) throw std::logic_error("UpgradeTool: no tool of type " + TypeName(type) + " is owned");
  if (!it->second->HasNextLevel())
    throw std::logic_error("UpgradeTool: the tool " + it->second->Id() + " has no next level");
  std::shared_ptr<ToolObject> next = FindTool(it->second->NextLevelId);
  if (!next) {
    // Owning nothing under the type would lose the tool and break every later lookup and save.
    dreeve::Log::Error("Tool with ID - " + it->second->NextLevelId + " not exist");
    return;
  }
  // The key stays the old type, so NextLevelId must name a tool of that same type for the map to
  // stay consistent.
  it->second = std::move(next);
  if (onToolUpgraded_) onToolUpgraded_();
}

std::shared_ptr<EquipmentService::ToolObject> EquipmentService::TryGetTool(ToolType type) const {
  auto it = tools_.find(type);
  return it == tools_.end() ? nullptr : it->second;
}

bool EquipmentService::FindBestToolFor(ToolType type, int power, std::shared_ptr<ToolObject>& result) const {
  result = nullptr;
  auto it = tools_.find(type);
  // Equal power is enough: Power 3 meets a demand of 3, Power 2 does not.
  if (it == tools_.end() || it->second->Power < power) return false;
  result = it->second;
  return true;
}

dreeve::Task<> EquipmentService::InitState() {
  tools_.clear();
  for (std::shared_ptr<ToolObject> tool : balance_.GetAll<ToolObject>()) {
    if (!tool->IsAvailableFromStart()) continue;
    // try_emplace leaves an existing entry alone and returns it, which lets the error name both
    // tools.
    auto [it, added] = tools_.try_emplace(tool->Type, tool);
    if (!added)
      throw std::runtime_error("[Equipment] Balance setup error: the starting tools " + it->second->Id() + " and " +
                               tool->Id() + " are both of type " + TypeName(tool->Type));
  }
  co_return;
}

std::shared_ptr<SaveLoad::IStateObjectData> EquipmentService::GetState() {
  auto record = std::make_shared<PlayerEquipmentStateData>();
  // Creates the list even when no tool is owned, so that loading sees an empty list and not a
  // missing one.
  record->Tools.emplace();
  for (const auto& [type, tool] : tools_) record->Tools->push_back(tool->Id());
  return record;
}

dreeve::Task<> EquipmentService::SetStateAsync(std::shared_ptr<SaveLoad::IStateObjectData> record) {
  // The cast also gives null for a null record. It is checked before the clear below, so an
  // ignored record leaves the owned tools as they were.
  auto data = std::dynamic_pointer_cast<PlayerEquipmentStateData>(record);
  if (!data) {
    dreeve::Log::Warning("[Equipment] Ignored a state record that is not an equipment record");
    return dreeve::CompletedTask();
  }
  tools_.clear();
  if (!data->Tools) {
    // A saved record always lists its tools; one without the list owns nothing rather than
    // stopping the whole load.
    dreeve::Log::Warning("[Equipment] The saved equipment has no tool list; no tool is owned");
    return dreeve::CompletedTask();
  }
  for (const std::string& id : *data->Tools) {
    std::shared_ptr<ToolObject> tool = FindTool(id);
    if (!tool) {
      dreeve::Log::Warning("[Equipment] Saved tool " + id + " is not in the balance; skipped");
      continue;
    }
    auto [it, added] = tools_.try_emplace(tool->Type, tool);
    if (added) continue;
    // Possible only after a balance change: keep the stronger of the two.
    const std::shared_ptr<ToolObject>& kept = tool->Power > it->second->Power ? tool : it->second;
    dreeve::Log::Warning("[Equipment] Saved tools " + it->second->Id() + " and " + id + " are both of type " +
                         TypeName(tool->Type) + "; keeping " + kept->Id());
    // Comes after the warning, which still needs the id of the previous entry. When that entry
    // wins, this assigns it to itself, which changes nothing.
    it->second = kept;
  }
  return dreeve::CompletedTask();
}

}  // namespace Player
