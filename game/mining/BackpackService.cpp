/*
 * Keeps the carried materials as units per id, with a running total of their weight and a level
 * that sets the capacity. Weights, start capacity and step come from the balance, so
 * InitDefaultState has to run before the capacity is meaningful. Additions from play and from a
 * loaded record both go through Put, which changes units and weight together; RemoveMaterials does
 * the reverse. Events go out after the numbers have changed, and handlers may call back in, so
 * values needed later are copied first. AddMaterials does not test for room itself.
 */
#include "game/mining/BackpackService.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "engine/core/Log.h"
#include "game/game_data/ConstantObject.h"
#include "game/game_data/MaterialObject.h"
#include "game/save_load/records/BackpackStateData.h"

namespace Mining {

using Script::SaveLoad::StateObjectsData::BackpackStateData;
using TolvarGame::Balance::Halvern::ConstantObject;
using TolvarGame::Balance::Halvern::MaterialObject;

namespace {

constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();
constexpr std::int64_t kIntMin = std::numeric_limits<int>::min();

// Clamps before the cast, so 3000000000 becomes 2147483647 and does not wrap to a negative number.
int Saturated(std::int64_t value) {
  return static_cast<int>(std::clamp(value, kIntMin, kIntMax));
}

// Each term is a product of two ints, so only a long sum of them could leave 64 bits.
std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  // A sum overflows only when both operands have the same sign, so the sign of b alone tells which
  // end was passed.
  return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

// Widened before the product: 100000 * 100000 does not fit an int but fits 64 bits.
std::int64_t WeightTimes(int weight, int units) {
  return static_cast<std::int64_t>(weight) * units;
}

}  // namespace

BackpackService::BackpackService(SaveLoad::IProgressService& progressService, GameData::IBalance& balance)
    : progressService_(progressService), balance_(balance) {
  progressService_.RegisterHaveStateObject(STATE_ID, this);
}

BackpackService::~BackpackService() = default;

// Throws before either field is written, so a missing record leaves the earlier values in place.
void BackpackService::InitDefaultState() {
  auto constants = balance_.GetObject<ConstantObject>(ConstantObject::DEFAULT_KEY);
  if (!constants) throw std::runtime_error("[Backpack] The balance has no constants record 'Constants'");
  defaultWeight_ = constants->BackpackStart;
  defaultWeightStep_ = constants->BackpackImprove;
}

// Level 1 gives the start value alone and each further level adds one step: a start of 50 and a
// step of 10 give 50 + 10 * 3 = 80 at level 4. The cast comes before the product, so a high level
// cannot overflow an int.
std::int64_t BackpackService::Capacity() const {
  return defaultWeight_ + static_cast<std::int64_t>(defaultWeightStep_) * (level_ - 1);
}

int BackpackService::SpaceMax() const {
  return Saturated(Capacity());
}

int BackpackService::SpaceOccupied() const {
  return Saturated(spaceOccupied_);
}

void BackpackService::UpgradeLevel() {
  // At the largest int the level stays as it is, but the event is still raised.
  if (level_ < std::numeric_limits<int>::max()) ++level_;
  onSpaceUpdate_.Raise(SpaceOccupied(), SpaceMax());
}

int BackpackService::WeightOf(const std::string& id) const {
  auto material = balance_.GetObject<MaterialObject>(id);
  if (!material) {
    // Asked on every add, removal and room check: once is enough to point at the material.
    if (unknownMaterials_.insert(id).second)
      dreeve::Log::Error("[Backpack] Material '" + id + "' is not in the balance; it weighs nothing");
    return 0;
  }
  return material->BackpackUse;
}

// Compares the 64-bit values, since two totals beyond the int range would look equal once
// saturated. An exact fit counts as room: 70 occupied of 80 accepts a need of 10. Once the
// backpack is over capacity, even a weightless material is refused.
bool BackpackService::IsSpaceAvailable(const GameData::MaterialStack& stack) const {
  const std::int64_t need = WeightTimes(WeightOf(stack.MaterialId), stack.Amount);
  return Capacity() >= SaturatingAdd(spaceOccupied_, need);
}

int BackpackService::Put(const std::string& id, int amount) {
  // Creates the entry with 0 units for a new id; the reference makes the assignment below write
  // into the content.
  int& units = content_[id];
  const int before = units;
  units = Saturated(static_cast<std::int64_t>(before) + amount);
  // The weight follows the units that really went in: with 2147483640 held and 10 asked for, added
  // is 7 and 3 are reported as not added.
  const int added = units - before;
  spaceOccupied_ = SaturatingAdd(spaceOccupied_, WeightTimes(WeightOf(id), added));
  if (added < amount)
    dreeve::Log::Warning("[Backpack] '" + id + "' cannot hold more than " + std::to_string(kIntMax) + " units; " +
                         std::to_string(amount - added) + " not added");
  return added;
}

// An id without an entry is not contained, even for an amount of 0.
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
  if (stack.Amount <= 0) {
    // Adding nothing or a negative amount would raise additions that never happened, or take
    // units out past the removal's checks.
    dreeve::Log::Warning("[Backpack] Refused to add " + std::to_string(stack.Amount) + " units of '" +
                         stack.MaterialId + "'");
    return;
  }
  const std::string id = stack.MaterialId;  // the stack may refer to content a handler changes
  const int added = Put(id, stack.Amount);
  // The material was already at its unit limit, so nothing changed and no event goes out.
  if (added == 0) return;
  // Read before the first event, because a handler may change or erase this entry.
  const int now = content_[id];
  onContentAdded_.Raise(id, added);
  onContentUpdate_.Raise(id, now);
  onSpaceUpdate_.Raise(SpaceOccupied(), SpaceMax());
}

void BackpackService::RemoveMaterials(const GameData::MaterialStack& stack) {
  if (stack.Amount < 0) return;
  auto it = content_.find(stack.MaterialId);
  if (it == content_.end() || it->second < stack.Amount) return;
  it->second -= stack.Amount;
  const int now = it->second;
  spaceOccupied_ = SaturatingAdd(spaceOccupied_, -WeightTimes(WeightOf(stack.MaterialId), stack.Amount));
  const std::string id = stack.MaterialId;  // the stack may refer to content a handler changes
  onContentRemoved_.Raise(id, stack.Amount);
  onContentUpdate_.Raise(id, now);
  onSpaceUpdate_.Raise(SpaceOccupied(), SpaceMax());
  // Erased only after the events, so handlers still find the id with 0 units. The entry is looked
  // up again because a handler may have erased it, or added units, in which case it stays.
  auto after = content_.find(id);
  if (after != content_.end() && after->second == 0) content_.erase(after);
}

dreeve::Task<> BackpackService::InitState() {
  level_ = 1;
  content_.clear();
  return dreeve::CompletedTask();
}

// The weight total is not saved; SetStateAsync rebuilds it from the weights the balance holds at
// load.
std::shared_ptr<SaveLoad::IStateObjectData> BackpackService::GetState() {
  auto record = std::make_shared<BackpackStateData>();
  record->Level = level_;
  for (const auto& [id, units] : content_) record->Content.emplace_back(id, units);
  return record;
}

dreeve::Task<> BackpackService::SetStateAsync(std::shared_ptr<SaveLoad::IStateObjectData> record) {
  // A null record and a record of another type both give null here.
  auto data = std::dynamic_pointer_cast<BackpackStateData>(record);
  if (!data) {
    dreeve::Log::Warning("[Backpack] Ignored a state record that is not a backpack record");
    return dreeve::CompletedTask();
  }
  // A hand-edited file or another build may hold what the backpack cannot mean; each such part is
  // mended or skipped with a warning, and the rest of the record is kept.
  level_ = data->Level;
  if (level_ < 1) {
    dreeve::Log::Warning("[Backpack] Saved level " + std::to_string(level_) +
                         " is below 1; the backpack is at level 1");
    level_ = 1;
  }
  content_.clear();
  // Put adds to this total, so it starts from 0 to match the emptied content.
  spaceOccupied_ = 0;
  for (const auto& s : data->Content) {
    if (s.Amount <= 0) {
      dreeve::Log::Warning("[Backpack] Saved stack of '" + s.MaterialId + "' with " + std::to_string(s.Amount) +
                           " units skipped");
      continue;
    }
    (void)Put(s.MaterialId, s.Amount);
    // OnContentAdded stays silent, so a load is not announced as a gain. Two stacks of one id, 3
    // and then 4 units, raise 3 and then 7.
    onContentUpdate_.Raise(s.MaterialId, content_[s.MaterialId]);
  }
  onSpaceUpdate_.Raise(SpaceOccupied(), SpaceMax());
  return dreeve::CompletedTask();
}

}  // namespace Mining
