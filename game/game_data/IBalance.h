#pragma once

#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "game/game_data/BalanceDataAsset.h"
#include "game/game_data/BalanceSequence.h"
#include "game/game_data/IBalanceObject.h"

namespace GameData {

/// Thrown when an id is held by an object of another kind than the one asked for.
class BalanceCastError : public std::bad_cast {
 public:
  explicit BalanceCastError(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

/// The read side of the game's balance data: records by id and by exact record type. Filled once at
/// start-up and read-only afterwards. Returned objects are shared with the store and live for the run.
class IBalance {
 public:
  virtual ~IBalance() = default;

  /// The object stored under `key`, null when absent; BalanceCastError when it is not a T.
  template <class T>
  std::shared_ptr<T> GetObject(const std::string& key) const {
    auto o = FindObject(key);
    if (!o) return nullptr;
    auto t = std::dynamic_pointer_cast<T>(o);
    if (!t) throw BalanceCastError("Balance object '" + key + "' is not a " + typeid(T).name());
    return t;
  }
  /// Whether the id is present, whatever its type.
  template <class T>
  bool HasObject(const std::string& key) const {
    return FindObject(key) != nullptr;
  }
  /// The objects whose runtime type is exactly T, in the order they were added (lazy).
  template <class T>
  BalanceSequence<std::shared_ptr<T>, std::shared_ptr<IBalanceObject>> GetAll() const {
    return BalanceSequence<std::shared_ptr<T>, std::shared_ptr<IBalanceObject>>(
        [this] { return ObjectsOfExactType(typeid(T)); });
  }
  /// How many objects have exactly the runtime type T (assets for strict subtypes of BalanceDataAsset).
  template <class T>
  int GetCountOf() const {
    constexpr bool asset = std::is_base_of_v<BalanceDataAsset, T> && !std::is_same_v<BalanceDataAsset, T>;
    return CountOfExactType(typeid(T), asset);
  }
  /// Adds one record; false when refused (null, empty id, id taken).
  template <class T>
  bool AddObject(std::shared_ptr<T> obj) {
    return AddObjectCore(std::move(obj));
  }
  template <class T>
  void AddObjects(std::span<const std::shared_ptr<T>> objects) {
    for (const auto& o : objects) (void)AddObject<T>(o);
  }

  /// Empties the store.
  virtual void Clear() = 0;

  // The virtual core behind the templates.
  virtual std::shared_ptr<IBalanceObject> FindObject(const std::string& key) const = 0;
  virtual const std::vector<std::shared_ptr<IBalanceObject>>* ObjectsOfExactType(std::type_index type) const = 0;
  virtual int CountOfExactType(std::type_index type, bool strictAssetType) const = 0;
  virtual bool AddObjectCore(std::shared_ptr<IBalanceObject> obj) = 0;
};

}  // namespace GameData
