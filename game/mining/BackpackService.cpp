#include "game/mining/BackpackService.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "game/game_data/ConstantObject.h"
#include "game/game_data/MaterialObject.h"
#include "game/save_load/records/BackpackStateData.h"

namespace Mining {

using Script::SaveLoad::StateObjectsData::BackpackStateData;
using TolvarGame::Balance::Halvern::ConstantObject;
using TolvarGame::Balance::Halvern::MaterialObject;

BackpackService::BackpackService(SaveLoad::IProgressService& progressService, GameData::IBalance& balance)
    : progressService_(progressService), balance_(balance) {
  progressService_.RegisterHaveStateObject(STATE_ID, this);
}

BackpackService::~BackpackService() = default;

void BackpackService::InitDefaultState() {
  auto constants = balance_.GetObject<ConstantObject>(ConstantObject::DEFAULT_KEY);
  if (!constants) throw std::runtime_error("[Backpack] The balance has no constants record 'Constants'");
  defaultWeight_ = constants->BackpackStart;
  defaultWeightStep_ = constants->BackpackImprove;
}

void BackpackService::UpgradeLevel() {
  ++level_;
  onSpaceUpdate_.Raise(spaceOccupied_, SpaceMax());
}

int BackpackService::WeightOf(const std::string& id) const {
  auto material = balance_.GetObject<MaterialObject>(id);
  if (!material) {
    dreeve::Log::Error("[Backpack] Material '" + id + "' is not in the balance; it weighs nothing");
    return 0;
  }
  return material->BackpackUse;
}

bool BackpackService::IsSpaceAvailable(const GameData::MaterialStack& stack) const {
  const long long need = static_cast<long long>(WeightOf(stack.MaterialId)) * stack.Amount;
  return SpaceMax() >= spaceOccupied_ + need;
}

bool BackpackService::IsMaterialsContains(const GameData::MaterialStack& stack) const {
  auto it = content_.find(stack.MaterialId);
  return it != content_.end() && it->second >= stack.Amount;
}

bool BackpackService::IsMaterialsContains(std::span<const GameData::MaterialStack> stacks) const {
  for (const auto& s : stacks)
    if (!IsMaterialsContains(s)) return false;
  return true;
}

void BackpackService::AddMaterials(const GameData::MaterialStack& stack) {
  int& units = content_[stack.MaterialId];
  units += stack.Amount;
  const int now = units;
  spaceOccupied_ += WeightOf(stack.MaterialId) * stack.Amount;
  onContentAdded_.Raise(stack.MaterialId, stack.Amount);
  onContentUpdate_.Raise(stack.MaterialId, now);
  onSpaceUpdate_.Raise(spaceOccupied_, SpaceMax());
}

void BackpackService::RemoveMaterials(const GameData::MaterialStack& stack) {
  auto it = content_.find(stack.MaterialId);
  if (it == content_.end() || it->second < stack.Amount) return;
  it->second -= stack.Amount;
  const int now = it->second;
  spaceOccupied_ -= WeightOf(stack.MaterialId) * stack.Amount;
  const std::string id = stack.MaterialId;  // the stack may refer to content a handler changes
  onContentRemoved_.Raise(id, stack.Amount);
  onContentUpdate_.Raise(id, now);
  onSpaceUpdate_.Raise(spaceOccupied_, SpaceMax());
  auto after = content_.find(id);
  if (after != content_.end() && after->second == 0) content_.erase(after);
}

dreeve::Task<> BackpackService::InitState() {
  level_ = 1;
  content_.clear();
  return dreeve::CompletedTask();
}

std::shared_ptr<SaveLoad::IStateObjectData> BackpackService::GetState() {
  auto record = std::make_shared<BackpackStateData>();
  record->Level = level_;
  for (const auto& [id, units] : content_) record->Content.emplace_back(id, units);
  return record;
}

dreeve::Task<> BackpackService::SetStateAsync(std::shared_ptr<SaveLoad::IStateObjectData> record) {
  auto data = std::dynamic_pointer_cast<BackpackStateData>(record);
  if (!data) {
    dreeve::Log::Warning("[Backpack] Ignored a state record that is not a backpack record");
    return dreeve::CompletedTask();
  }
  level_ = data->Level;
  content_.clear();
  spaceOccupied_ = 0;
  for (const auto& s : data->Content) {
    int& units = content_[s.MaterialId];
    units += s.Amount;
    const int now = units;
    spaceOccupied_ += WeightOf(s.MaterialId) * s.Amount;
    onContentUpdate_.Raise(s.MaterialId, now);
  }
  onSpaceUpdate_.Raise(spaceOccupied_, SpaceMax());
  return dreeve::CompletedTask();
}

}  // namespace Mining
