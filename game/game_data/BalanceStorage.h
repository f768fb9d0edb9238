#pragma once

#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace GameData {

/// Objects by id (hashed, case-sensitive, first one wins) and by exact runtime type, both in the
/// order they were added. `Ptr` is the handle kept: `std::shared_ptr<IBalanceObject>` for records,
/// `dreeve::Ref<BalanceDataAsset>` for assets (the content catalog owns those).
template <class Ptr>
class BalanceStorage {
 public:
  using List = std::vector<Ptr>;

  explicit BalanceStorage(int capacity = 64) : capacity_(capacity) {
    allObjects_.reserve(static_cast<std::size_t>(capacity));
    order_.reserve(static_cast<std::size_t>(capacity));
  }

  /// False (nothing changes) for a null object, an empty id or an id already taken.
  bool AddObject(const Ptr& obj) {
    if (!obj || obj->Id().empty()) return false;
    if (!allObjects_.emplace(obj->Id(), obj).second) return false;
    order_.push_back(obj);
    auto [it, made] = objectsByType_.try_emplace(std::type_index(typeid(*obj)));
    if (made) it->second.reserve(static_cast<std::size_t>(capacity_));
    it->second.push_back(obj);
    return true;
  }

  /// The object under `key`, or null.
  Ptr Find(const std::string& key) const {
    auto it = allObjects_.find(key);
    return it == allObjects_.end() ? nullptr : it->second;
  }
  /// The objects of exactly that runtime type, or null when there are none. Valid until the next change.
  const List* OfExactType(std::type_index type) const {
    auto it = objectsByType_.find(type);
    return it == objectsByType_.end() ? nullptr : &it->second;
  }
  int CountOf(std::type_index type) const {
    const List* l = OfExactType(type);
    return l == nullptr ? 0 : static_cast<int>(l->size());
  }
  /// Every object in the order it was added.
  const List& All() const { return order_; }

  void Clear() {
    allObjects_.clear();
    objectsByType_.clear();
    order_.clear();
  }

 private:
  int capacity_;
  std::unordered_map<std::type_index, List> objectsByType_;
  std::unordered_map<std::string, Ptr> allObjects_;
  List order_;
};

}  // namespace GameData
