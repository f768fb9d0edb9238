#pragma once

#include <memory>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "game/game_data/IBalanceObject.h"

namespace GameData {

/// A source of balance objects for authoring tools.
class ISourceBalance {
 public:
  virtual ~ISourceBalance() = default;
  virtual std::set<std::string> GetAllIds() const = 0;
  virtual std::vector<const IBalanceObject*> GetAllObjects() const = 0;
};

/// Gathers the balance objects held in its own public fields. A subclass lists those fields'
/// current values in declaration order (C++ has no reflection); each is a single object (or none)
/// or a sequence of objects. Returned pointers are valid while the subclass's fields are unchanged.
class SourceBalance : public ISourceBalance {
 public:
  using Target = std::variant<const IBalanceObject*, std::vector<const IBalanceObject*>>;

  std::vector<const IBalanceObject*> GetAllObjects() const override {
    std::vector<const IBalanceObject*> out;
    for (const auto& target : TargetObjects()) {
      if (const auto* single = std::get_if<const IBalanceObject*>(&target)) {
        if (*single != nullptr) out.push_back(*single);
      } else {
        for (const IBalanceObject* o : std::get<std::vector<const IBalanceObject*>>(target)) out.push_back(o);
      }
    }
    return out;
  }
  std::set<std::string> GetAllIds() const override {
    std::set<std::string> ids;
    for (const IBalanceObject* o : GetAllObjects())
      if (o != nullptr) ids.insert(o->Id());
    return ids;
  }

 protected:
  virtual std::vector<Target> TargetObjects() const = 0;
};

}  // namespace GameData
