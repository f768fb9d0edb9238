#pragma once

#include <algorithm>
#include <typeindex>
#include <unordered_map>

#include "game/save_load/ILoadPriority.h"

namespace SaveLoad {

/// Priorities by owner type: higher first, 0 for a type without an entry and for an absent
/// owner. Owners of one priority keep their order. Unused by the game.
class LoadPriorityByType final : public ILoadPriority {
 public:
  template <class T>
  void AddPriority(int priority) {
    priorityMap_[typeid(T)] = priority;
  }
  int PriorityOf(const IHaveState* owner) const {
    if (owner == nullptr) return 0;
    auto it = priorityMap_.find(typeid(*owner));
    return it == priorityMap_.end() ? 0 : it->second;
  }
  void SortByPriority(std::vector<IHaveState*>& owners) const override {
    // An absent owner equal to every other would make two owners of different priorities equal
    // through it, which is no strict weak ordering (undefined behaviour in a sort): it takes the
    // priority of a type without an entry instead.
    std::stable_sort(owners.begin(), owners.end(),
                     [this](const IHaveState* a, const IHaveState* b) { return PriorityOf(a) > PriorityOf(b); });
  }

 private:
  std::unordered_map<std::type_index, int> priorityMap_;
};

}  // namespace SaveLoad
